#include "StartUp.h"
#include "Fakes.h"
#include "NativePaths.h"

#include <gtest/gtest.h>

using namespace halcyra;

namespace {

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
                             log.push_back("probe " + p);
                             return ProbeResult::Missing;
                         },
                         [&](const std::string& p) {
                             log.push_back("mkdir " + p);
                             return true;
                         },
                         channels,
                         lock};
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
        EXPECT_EQ(log, expected);
        EXPECT_EQ(memory.blocks["AmplisEnd"][0], 0);
        EXPECT_EQ(memory.blocks["LadderonEnd"][0], 0);
        EXPECT_EQ(r.role, other ? Role::SecondCopy : Role::FirstCopy);
        EXPECT_EQ(r.locations.programFilesDir, "/apps");
        EXPECT_EQ(r.locations.userDataDir, test::nativePath("/home/t/appdata/Orvenco/ZR/"));
    }
}

TEST(StartUp, ExistingDataFolderIsNotMadeAgain) {
    test::MemoryRegions memory;
    test::ScriptedBoxes boxes;
    Channels channels(memory, nullptr);
    std::vector<std::string> log;
    FakeLock lock(false, log);
    MapEnvironment env(std::map<std::string, std::string>{{"APPDATA", "/a"}});
    const Settings settings(env, {});
    StartUpDeps deps{settings,
                     env,
                     "/h",
                     "/p",
                     boxes,
                     [](const std::string&) { return ProbeResult::Found; },
                     [&](const std::string& p) {
                         log.push_back("mkdir " + p);
                         return true;
                     },
                     channels,
                     lock};
    runStartUp(deps);
    EXPECT_EQ(log, std::vector<std::string>{"previous-instance test"});
}

// A copy without windows that must ask about the data folder stops there: it neither makes the
// folder nor opens the channels, and says it needs windows, so that the windowed copy asks.
TEST(StartUp, ACopyWithoutWindowsStopsAtItsFirstBox) {
    test::MemoryRegions memory;
    test::ScriptedBoxes boxes;
    boxes.windowless = true;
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
                     [](const std::string&) { return ProbeResult::Failed; },
                     [&](const std::string& p) {
                         log.push_back("mkdir " + p);
                         return true;
                     },
                     channels,
                     lock};
    EXPECT_EQ(runStartUp(deps).role, Role::NeedsWindows);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].prompt, "File Error");
    EXPECT_EQ(log, std::vector<std::string>{});
}
