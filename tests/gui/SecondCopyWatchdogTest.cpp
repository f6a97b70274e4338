#include "Channels.h"
#include "Fakes.h"
#include "SecondCopy.h"
#include "Wait.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace halcyra;
using halcyra::test::RecordingStarter;
using halcyra::test::waitUntil;

namespace {

// A desktop where a simulator's window shows on the tick given (never, by default).
class ScriptedDesktop final : public WindowActivator {
public:
    bool activateByTitle(const std::string& title) override {
        asked.push_back(title);
        // The count rises only for the scripted title, because && stops at a mismatch; asked
        // records each look whatever its title. With showsOnLook at 6, looks one to five fail and
        // the sixth succeeds.
        return title == shownTitle && ++looks >= showsOnLook;
    }
    bool styleWindowOf(ProcessId, WindowStyle) override { return true; }
    std::string shownTitle;
    int showsOnLook = 1 << 30;
    int looks = 0;
    std::vector<std::string> asked;
};

} // namespace

// The watchdog of a second copy, on ticks of a few milliseconds: the same counts and messages
// as the real second-long ticks (which the process tests run once each, in real time).
class SecondCopyWatchdogTest : public ::testing::Test {
protected:
    void run(const std::string& commandLine) {
        channels.open();
        copy = std::make_unique<SecondCopy>(SecondCopyDeps{
            Locations{"/home/t/appdata", "/home/t/appdata/Orvenco/ZR/", "/apps", "/opt/h"},
            channels, desktop, starter, boxes, [this] { ++ended; },
            [] { return std::string("http://c/zr_cbt/zr/"); }, 5});
        copy->carryOut(commandLine);
        ASSERT_TRUE(waitUntil([&] { return ended > 0; }, 5000));
        QElapsedTimer settle; // a few ticks more: nothing happens after the end
        settle.start();
        // A second end or a late box within this time shows up in the counts the tests compare.
        waitUntil([&] { return settle.elapsed() > 50; });
    }
    test::MemoryRegions memory;
    Channels channels{memory, nullptr};
    ScriptedDesktop desktop;
    RecordingStarter starter;
    test::ScriptedBoxes boxes;
    int ended = 0;
    // Declared last so that it is destroyed first, while the counter its end callback writes to
    // still exists.
    std::unique_ptr<SecondCopy> copy;
};

TEST_F(SecondCopyWatchdogTest, ASimulatorThatNeverShowsIsGivenUpOnTheTickAfterTheLimit) {
    struct Case {
        std::string commandLine, program, title;
        // The look at the hand-on plus one for each tick up to the limit: 1 + 40 = 41.
        int looks;
        std::string message, boxTitle;
        int style;
    };
    const Case cases[] = {
        {"lab1.cir", "/apps/Orvenco/Voxhall/Voxhall", "Voxhall -", 1 + 40,
         "Could not find Voxhall. Please retry or run Setup on the USB.", "Halcyra", mb::OkOnly},
        {"lab1.ckt", "/apps/Orvenco/Ampliscope/amplis", "Ampliscope", 1 + 40,
         "Could not find Ampliscope. Please retry or run Setup on the USB.", "Halcyra", mb::OkOnly},
        {"conveyor.lad", "/apps/Orvenco/Ladderon/Ladderon", "Ladderon", 1 + 20,
         "Could not find Ladderon. Please retry or run Setup on the USB.", "Ladderon",
         mb::OkOnly | mb::Stop | mb::SetForeground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        desktop = ScriptedDesktop{};
        starter.started.clear();
        boxes.shown.clear();
        // run() waits for a count above 0, so one left from the previous case would end that wait
        // at once.
        ended = 0;
        run(c.commandLine);
        EXPECT_EQ(starter.started, std::vector<std::string>{c.program});
        // Comparing whole lists checks the number of looks and the title of each; the tick that
        // gives up adds none.
        EXPECT_EQ(desktop.asked,
                  std::vector<std::string>(static_cast<std::size_t>(c.looks), c.title));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].prompt, c.message);
        EXPECT_EQ(boxes.shown[0].title, c.boxTitle);
        EXPECT_EQ(boxes.shown[0].style, c.style);
        EXPECT_EQ(ended, 1);
    }
}

TEST_F(SecondCopyWatchdogTest, AWindowThatShowsOnTheFifthTickEndsTheCopyThen) {
    desktop.shownTitle = "Ampliscope";
    desktop.showsOnLook = 1 + 5; // the hand-on's look, then five ticks
    run("lab1.ckt");
    // Still 6 after the settling time, so no look followed the successful one.
    EXPECT_EQ(desktop.looks, 6);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(ended, 1);
}
