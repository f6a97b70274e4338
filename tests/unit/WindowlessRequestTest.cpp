/*
 * Follows a command line through classifyCommandLine into carryOutWithoutWindow, the way a copy
 * without a window handles it. Recording fakes keep the window titles asked for, the programs
 * started and the window styles requested, and the name channels are read straight from the fake
 * memory. Each row states the outcome together with these effects, so a request that does more
 * than it should fails as well.
 */
#include "WindowlessRequest.h"
#include "Fakes.h"
#include "NativePaths.h"

#include <gtest/gtest.h>
#include <set>

using namespace halcyra;
using namespace halcyra::test;

namespace {

// Answers yes only when the very text asked for is in running; it does not search within titles as
// a desktop might. The texts are kept in asked in the order they came.
class RecordingActivator final : public WindowActivator {
public:
    bool activateByTitle(const std::string& text) override {
        asked.push_back(text);
        return running.count(text) > 0;
    }
    bool styleWindowOf(ProcessId, WindowStyle) override { return true; }
    std::set<std::string> running;
    std::vector<std::string> asked;
};

} // namespace

// What a second copy finishes without a window, and what it leaves to the windowed program.
TEST(WindowlessRequest, EachRequestFinishesOrSaysWhatItStillNeeds) {
    struct Case {
        std::string line;
        std::set<std::string> running;
        WindowlessOutcome outcome;
        std::vector<std::string> asked;
        std::vector<std::string> started;
        std::string channelWritten; // the name channel that must hold the request, if any
    };
    // "/PRAC=../07" counts as done although nothing is started. For lab1.cir the fake knows
    // "Voxhall" but is asked for "Voxhall -", so the simulator counts as not running; the name
    // channel is written all the same, ready for whoever takes over.
    const std::vector<Case> cases{
        {"", {}, WindowlessOutcome::Done, {"Halcyra"}, {}, ""},
        {"/POPJPG=c01/p.jpg /W=4 /H=3", {}, WindowlessOutcome::NeedsPopup, {}, {}, ""},
        {"/PRAC=07", {}, WindowlessOutcome::Done, {}, {nativeProgram("/opt/h/ch07test")}, ""},
        {"/PRAC=../07", {}, WindowlessOutcome::Done, {}, {}, ""},
        {"lab1.ckt", {"Ampliscope"}, WindowlessOutcome::Done, {"Ampliscope"}, {}, "AmplisName"},
        {"lab1.ckt", {}, WindowlessOutcome::SimulatorNotRunning, {"Ampliscope"}, {}, "AmplisName"},
        {"lab1.cir",
         {"Voxhall"},
         WindowlessOutcome::SimulatorNotRunning,
         {"Voxhall -"},
         {},
         "AmplisName"},
        {"conveyor.lad", {"Ladderon"}, WindowlessOutcome::Done, {"Ladderon"}, {}, "LadderonName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        MemoryRegions memory;
        Channels channels(memory, nullptr);
        // In the program start-up opens the channels; here the test has to do it before a request
        // can write to them.
        channels.open();
        RecordingActivator activator;
        activator.running = c.running;
        RecordingStarter starter;
        std::vector<std::pair<ProcessId, WindowStyle>> styled;
        WindowlessDeps deps{channels, activator, starter, "/apps",
                            [&](ProcessId p, WindowStyle s) { styled.emplace_back(p, s); }};
        const Request request =
            classifyCommandLine(c.line, {nativePath("/home/t/appdata"), nativePath("/opt/h")});
        EXPECT_EQ(carryOutWithoutWindow(request, deps), c.outcome);
        EXPECT_EQ(activator.asked, c.asked);
        EXPECT_EQ(starter.started, c.started);
        // A started practice test's window is asked to come up normal, with the focus.
        EXPECT_EQ(styled, (c.started.empty() ? decltype(styled){}
                                             : decltype(styled){{RecordingStarter::kProcess,
                                                                 WindowStyle::NormalWithFocus}}));
        // A first byte other than zero means the channel was written. Both names are checked in
        // each row, so this also shows that the other channel stayed empty; an empty
        // channelWritten expects neither.
        for (const char* name : {"AmplisName", "LadderonName"})
            EXPECT_EQ(memory.blocks[name][0] != 0, c.channelWritten == name) << name;
        // Run again, as the windowed program does after a hand-over: the same bytes.
        const auto written = memory.blocks;
        // The outcome is ignored, as only the bytes are compared. The lists in the fakes grow
        // again here, which is why they are checked before this call.
        carryOutWithoutWindow(request, deps);
        EXPECT_EQ(memory.blocks, written);
    }
}
