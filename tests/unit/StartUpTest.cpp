/*
 * Runs runStartUp with its surroundings replaced by fakes and checks its result and its side
 * effects. The shared memory, the folder callbacks and the instance lock write to one common log,
 * so a single comparison fixes the order of steps across all of them. The first test pins the full
 * sequence and the role it ends in; the second varies what the data folder's probe reports and
 * checks which steps still happen.
 */
#include "StartUp.h"
#include "Fakes.h"
#include "NativePaths.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace halcyra;

namespace {

// Gives a fixed answer and logs that it was asked. The log is held by reference and belongs to the
// test's MemoryRegions, which must therefore outlive the lock.
class FakeLock final : public InstanceLock {
public:
    FakeLock(bool other, std::vector<std::string>& log) : other_(other), log_(log) {}
    bool anotherCopyRunning() override {
        log_.push_back("previous-instance test");
        return other_;
    }

private:
    bool other_;
    std::vector<std::string>& log_;
};

} // namespace

TEST(StartUp, StepsInOrderAndTheRole) {
    // The fakes are built anew in each round, so neither log lines nor channel contents carry over
    // from one role to the other.
    for (bool other : {false, true}) {
        test::MemoryRegions memory;
        test::ScriptedBoxes boxes;
        Channels channels(memory, nullptr);
        std::vector<std::string>& log = memory.log;
        FakeLock lock(other, log);
        MapEnvironment env(
            {{"APPDATA", test::nativePath("/home/t/appdata")}, {"ProgramFiles", "/apps"}});
        const Settings settings(env, {});
        StartUpDeps deps{settings,
                         env,
                         "/home/t",
                         "/prog",
                         boxes,
                         [&](const std::string& p) {
                             // Answering Missing is what makes the "mkdir" step follow. Neither
                             // callback touches the disk.
                             log.push_back("probe " + p);
                             return ProbeResult::Missing;
                         },
                         [&](const std::string& p) {
                             log.push_back("mkdir " + p);
                             return true;
                         },
                         channels,
                         lock};
        // Both end channels hold a 1 before start-up, as if left from earlier. Without that, the
        // zeros checked below would prove nothing.
        memory.blocks["AmplisEnd"] = {1};
        memory.blocks["LadderonEnd"] = {1};
        const StartUpResult r = runStartUp(deps);

        const std::vector<std::string> expected = {
            "probe " + test::nativePath("/home/t/appdata/Orvenco/ZR/"),
            "mkdir " + test::nativePath("/home/t/appdata/Orvenco/ZR/"),
            "open QNwav",
            "open AmplisPrev",
            "open AmplisEnd",
            "open AmplisName",
            "open LadderonPrev",
            "open LadderonEnd",
            "open LadderonName",
            "flush AmplisEnd 1",
            "flush LadderonEnd 1",
            "previous-instance test"};
        // Compares the whole list, so a missing, extra or swapped step fails. It is the same for
        // both roles: a second copy also clears the end channels, since the lock is asked only
        // after that.
        EXPECT_EQ(log, expected);
        EXPECT_EQ(memory.blocks["AmplisEnd"][0], 0);
        EXPECT_EQ(memory.blocks["LadderonEnd"][0], 0);
        EXPECT_EQ(r.role, other ? Role::SecondCopy : Role::FirstCopy);
        EXPECT_EQ(r.locations.programFilesDir, "/apps");
        EXPECT_EQ(r.locations.userDataDir, test::nativePath("/home/t/appdata/Orvenco/ZR/"));
    }
}

// The data folder's probe decides what follows: a folder there is not made again; one that cannot
// be looked at is asked about, and a copy without windows stops at that box (neither the folder
// made nor the channels opened) and says it needs windows, so that the windowed copy asks.
TEST(StartUp, TheDataFolderProbeDecidesWhatFollows) {
    struct Case {
        const char* what;
        ProbeResult probe;
        bool windowless;
        Role role;
        bool folderMade, channelsOpened;
        std::size_t boxes;
    };
    const Case cases[] = {
        {"there", ProbeResult::Found, false, Role::FirstCopy, false, true, 0},
        {"unreadable, asked and dismissed", ProbeResult::Failed, false, Role::FirstCopy, true, true,
         1},
        {"unreadable, without windows", ProbeResult::Failed, true, Role::NeedsWindows, false, false,
         1},
    };
    for (const Case& c : cases) {
        test::MemoryRegions memory;
        test::ScriptedBoxes boxes;
        boxes.windowless = c.windowless;
        // Cancel is the dismissal in the second row, after which start-up goes on and makes the
        // folder. Where the folder is found no box comes up and this answer stays unused.
        boxes.answerNext(mb::Cancel);
        Channels channels(memory, nullptr);
        std::vector<std::string>& log = memory.log;
        FakeLock lock(false, log);
        MapEnvironment env(std::map<std::string, std::string>{{"APPDATA", "/a"}});
        const Settings settings(env, {});
        StartUpDeps deps{settings,
                         env,
                         "/h",
                         "/p",
                         boxes,
                         [&](const std::string&) { return c.probe; },
                         [&](const std::string& p) {
                             log.push_back("mkdir " + p);
                             return true;
                         },
                         channels,
                         lock};
        EXPECT_EQ(runStartUp(deps).role, c.role) << c.what;
        // Only whether a step happened matters here, so a prefix is enough. QNwav is the first
        // channel opened in the sequence above and so stands for the opening of the channels.
        const auto logged = [&](const std::string& prefix) {
            return std::any_of(log.begin(), log.end(),
                               [&](const std::string& line) { return line.starts_with(prefix); });
        };
        EXPECT_EQ(logged("mkdir "), c.folderMade) << c.what;
        EXPECT_EQ(logged("open QNwav"), c.channelsOpened) << c.what;
        // An ASSERT, because the next check reads shown[0], which does not exist if no box was
        // shown.
        ASSERT_EQ(boxes.shown.size(), c.boxes) << c.what;
        if (c.boxes)
            EXPECT_EQ(boxes.shown[0].prompt, "File Error") << c.what;
    }
}
