/*
 * Checks how a command line is sorted into one kind of request, with the path and code that go
 * with it, and what is known of each simulator that such a request can start. The classifier works
 * on the text and the two folders it is handed. The watchdog check takes the tick limit from the
 * simulator's details and drives the counter by hand, with no timer or window.
 */
#include "Dispatch.h"

#include <gtest/gtest.h>

using namespace halcyra;

TEST(Dispatch, RequestsInTheirOrder) {
    const DispatchFolders f{"/home/t/appdata", "/opt/halcyra"};
    struct Case {
        std::string line;
        RequestKind kind;
        std::string path;
        std::optional<std::uint8_t> code;
    };
    // Matching depends on letter case: /prac=01 and LAB1.CIR miss their rules and fall through to
    // Ladderon with the line unchanged. The chapter in "/PRAC=  07  " loses its blanks and becomes
    // ch07test. The name zr0000 goes to Ampliscope even without an extension, but then carries no
    // code, while zr0000.ckt carries 3.
    const Case cases[] = {
        {"", RequestKind::BringToFront, "", std::nullopt},
        {"/POPJPG=c01/p1.jpg /W=400 /H=300", RequestKind::Popup, "", std::nullopt},
        {"/PRAC=  07  ", RequestKind::PracticeTest, "/opt/halcyra/ch07test", std::nullopt},
        {"/prac=01", RequestKind::Ladderon, "/prac=01", std::nullopt},
        {"lab1.cir", RequestKind::Voxhall, "/home/t/appdata/Orvenco/Voxhall/KEV_CIRS/lab1.cir", 2},
        {"lab1.prb", RequestKind::Voxhall, "/home/t/appdata/Orvenco/Voxhall/KEV_CIRS/lab1.prb", 2},
        {"LAB1.CIR", RequestKind::Ladderon, "LAB1.CIR", std::nullopt},
        {"lab2.ckt", RequestKind::Ampliscope, "/home/t/appdata/Orvenco/Ampliscope/ZR_CKTS/lab2.ckt", 3},
        {"zr0000", RequestKind::Ampliscope, "/home/t/appdata/Orvenco/Ampliscope/ZR_CKTS/zr0000", std::nullopt},
        {"zr0000.ckt", RequestKind::Ampliscope, "/home/t/appdata/Orvenco/Ampliscope/ZR_CKTS/zr0000.ckt", 3},
        {"\"lab2.ckt\"", RequestKind::Ladderon, "\"lab2.ckt\"", std::nullopt},
        {"ckt", RequestKind::Ladderon, "ckt", std::nullopt},
        {"conveyor.lad", RequestKind::Ladderon, "conveyor.lad", std::nullopt},
    };
    for (const auto& c : cases) {
        const Request r = classifyCommandLine(c.line, f);
        EXPECT_EQ(r.kind, c.kind) << c.line;
        EXPECT_EQ(r.path, c.path) << c.line;
        EXPECT_EQ(r.code, c.code) << c.line;
    }
}

TEST(Dispatch, PracticeTestNamesStayInTheProgramFolder) {
    const DispatchFolders f{"/a", "/opt/halcyra"};
    // A name with a slash or backslash, one of blanks alone and ".." each give an empty path, so
    // no such text is joined to the program folder.
    for (const char* line : {"/PRAC=../../bin/sh", "/PRAC=x/y", "/PRAC=a\\b", "/PRAC=   ", "/PRAC=.."})
        EXPECT_EQ(classifyCommandLine(line, f).path, "") << line;
}

TEST(Dispatch, SimulatorsAndWatchdogTicks) {
    EXPECT_EQ(simulatorInfo(Simulator::Ladderon, "/apps").program, "/apps/Orvenco/Ladderon/Ladderon");
    EXPECT_EQ(simulatorInfo(Simulator::Ampliscope, "/apps").program, "/apps/Orvenco/Ampliscope/amplis");
    EXPECT_EQ(simulatorInfo(Simulator::Voxhall, "/apps").title, std::string("Voxhall -"));
    for (auto [sim, limit] : {std::pair{Simulator::Voxhall, 40}, std::pair{Simulator::Ampliscope, 40},
                              std::pair{Simulator::Ladderon, 20}}) {
        const SimulatorInfo info = simulatorInfo(sim, "/apps");
        // The counter has to start at 0, since watchdogTick advances it in place. With a limit of
        // 20, ticks 1 to 20 look for the window and tick 21 ends the loop, leaving looks at 20 and
        // ticks at 21.
        std::int16_t ticks = 0;
        int looks = 0;
        while (watchdogTick(ticks, info.tickLimit) == WatchdogStep::LookForWindow)
            ++looks;
        EXPECT_EQ(looks, limit);   // ticks 1 to the limit look for the window
        EXPECT_EQ(ticks, limit + 1); // the next tick gives up first
    }
}
