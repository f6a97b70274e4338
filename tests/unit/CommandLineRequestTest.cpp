/*
 * Checks how a command line becomes a request, where the simulators are found and how long their
 * windows are waited for, and how a popup is read and placed. classifyCommandLine is driven by a
 * table whose rows cover each kind of request and its near misses. The watchdog is stepped by hand
 * with a counter the test owns, so no time passes. The popup tests mix pixels and twips: sizes and
 * pointer positions go in as pixels, while screen sizes and results are twips.
 */
#include "CommandLineRequest.h"
#include "NativePaths.h"
#include "Popup.h"
#include "Simulators.h"

#include <gtest/gtest.h>

using namespace halcyra;
using halcyra::test::nativePath;
using halcyra::test::nativeProgram;

TEST(CommandLineRequest, RequestsInTheirOrder) {
    const DispatchFolders f{nativePath("/home/t/appdata"), nativePath("/opt/halcyra")};
    struct Case {
        std::string line;
        RequestKind kind;
        std::string path;
        std::optional<std::uint8_t> code;
    };
    // Matching is exact, and what fits no rule goes to Ladderon with its text unchanged:
    // lower-case "/prac", upper-case ".CIR", a quoted name, or "ckt" without a dot. The code
    // follows the ending, 2 for .cir and .prb and 3 for .ckt, so "zr0000" reaches Ampliscope
    // without a code and "zr0000.ckt" with 3. The spaces around "07" are dropped before the
    // program name is built.
    const Case cases[] = {
        {"", RequestKind::BringToFront, "", std::nullopt},
        {"/POPJPG=c01/p1.jpg /W=400 /H=300", RequestKind::Popup, "", std::nullopt},
        {"/PRAC=  07  ", RequestKind::PracticeTest, nativeProgram("/opt/halcyra/ch07test"),
         std::nullopt},
        {"/prac=01", RequestKind::Ladderon, "/prac=01", std::nullopt},
        {"lab1.cir", RequestKind::Voxhall,
         nativePath("/home/t/appdata/Orvenco/Voxhall/KEV_CIRS/lab1.cir"), 2},
        {"lab1.prb", RequestKind::Voxhall,
         nativePath("/home/t/appdata/Orvenco/Voxhall/KEV_CIRS/lab1.prb"), 2},
        {"LAB1.CIR", RequestKind::Ladderon, "LAB1.CIR", std::nullopt},
        {"lab2.ckt", RequestKind::Ampliscope,
         nativePath("/home/t/appdata/Orvenco/Ampliscope/ZR_CKTS/lab2.ckt"), 3},
        {"zr0000", RequestKind::Ampliscope,
         nativePath("/home/t/appdata/Orvenco/Ampliscope/ZR_CKTS/zr0000"), std::nullopt},
        {"zr0000.ckt", RequestKind::Ampliscope,
         nativePath("/home/t/appdata/Orvenco/Ampliscope/ZR_CKTS/zr0000.ckt"), 3},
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

// A name with a slash or backslash, "..", or only spaces yields an empty path, so no program
// outside the folder can be named this way.
TEST(CommandLineRequest, PracticeTestNamesStayInTheProgramFolder) {
    const DispatchFolders f{"/a", "/opt/halcyra"};
    for (const char* line :
         {"/PRAC=../../bin/sh", "/PRAC=x/y", "/PRAC=a\\b", "/PRAC=   ", "/PRAC=.."})
        EXPECT_EQ(classifyCommandLine(line, f).path, "") << line;
}

TEST(CommandLineRequest, SimulatorsAndWatchdogTicks) {
    EXPECT_EQ(simulatorInfo(Simulator::Ladderon, nativePath("/apps")).program,
              nativeProgram("/apps/Orvenco/Ladderon/Ladderon"));
    EXPECT_EQ(simulatorInfo(Simulator::Ampliscope, nativePath("/apps")).program,
              nativeProgram("/apps/Orvenco/Ampliscope/amplis"));
    EXPECT_EQ(simulatorInfo(Simulator::Voxhall, "/apps").title, std::string("Voxhall -"));
    for (auto [sim, limit] :
         {std::pair{Simulator::Voxhall, 40}, std::pair{Simulator::Ampliscope, 40},
          std::pair{Simulator::Ladderon, 20}}) {
        const SimulatorInfo info = simulatorInfo(sim, "/apps");
        std::int16_t ticks = 0;
        int looks = 0;
        // Each call advances ticks. With a limit of 40, calls 1 to 40 say to look for the window
        // and call 41 ends the loop, which leaves ticks at 41.
        while (watchdogTick(ticks, info.tickLimit) == WatchdogStep::LookForWindow)
            ++looks;
        EXPECT_EQ(looks, limit);     // ticks 1 to the limit look for the window
        EXPECT_EQ(ticks, limit + 1); // the next tick gives up first
    }
}

TEST(Popup, RequestAndPlace) {
    const auto r = parsePopupRequest("/POPJPG=c01/p1.jpg /W=400 /H=300");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->picturePage, "c01/p1.jpg");
    EXPECT_EQ(r->width, 400);
    EXPECT_EQ(r->height, 300);
    // At 15 twips a pixel, the pointer at 10 becomes 150, the width 400 * 15 + 700 = 6700 and the
    // height 300 * 15 + 300 = 4800. In the corner case below, the left edge is 15360 - 6700 - 200
    // = 8460 and the top 11520 - 4800 - 200 = 6520. In the last case 448 * 15 + 4800 is exactly
    // 11520, which still fits.
    EXPECT_EQ(placePopup(*r, 10, 10, 15360, 11520), (PopupPlace{150, 150, 6700, 4800}));
    // near the bottom right corner of a 1024 x 768 screen: 200 twips from both edges
    EXPECT_EQ(placePopup(*r, 1000, 700, 15360, 11520), (PopupPlace{8460, 6520, 6700, 4800}));
    // exactly as high as the room below the pointer: not moved
    EXPECT_EQ(placePopup(*r, 10, 448, 15360, 11520).top, 6720);

    // Both sizes must be present; without either of them there is no request at all.
    EXPECT_FALSE(parsePopupRequest("/POPJPG=c01/p1.jpg /W=400"));
    EXPECT_FALSE(parsePopupRequest("/POPJPG=c01/p1.jpg"));
    // /H before /W: the width cannot be read, the popup is 700 twips wide
    const auto swapped = parsePopupRequest("/POPJPG=c01/p1.jpg /H=300 /W=400");
    ASSERT_TRUE(swapped);
    // An unreadable size counts as 0 and does not reject the request, so only the fixed 700 twips
    // remain of the width.
    EXPECT_EQ(swapped->width, 0);
    EXPECT_EQ(placePopup(*swapped, 0, 0, 15360, 11520).width, 700);
    // a page name holding "/W" is cut there
    EXPECT_EQ(parsePopupRequest("/POPJPG=c01/Wx.jpg /W=4 /H=3")->picturePage,
              "c0"); // one separator before "/W"
    // Letters in place of a number also read as 0.
    EXPECT_EQ(parsePopupRequest("/POPJPG=a.jpg /W=x /H=y")->width, 0);
    // sizes beyond the 16-bit range cannot be read: 0, never an overflow in the twips arithmetic
    const auto huge = parsePopupRequest("/POPJPG=a.jpg /W=32767 /H=333333000");
    // 32767 is the largest signed 16-bit value and is still accepted. The height beyond it becomes
    // 0, which leaves the fixed 300 twips.
    EXPECT_EQ(huge->width, 32767);
    EXPECT_EQ(huge->height, 0);
    EXPECT_EQ(placePopup(*huge, 0, 0, 15360, 11520).height, 300);
}
