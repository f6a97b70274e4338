#include "DisplayPlatform.h"
#include "Environment.h"
#include "MessageBoxes.h"
#include "ProgramStarter.h"
#include "WindowActivation.h"

#include <gtest/gtest.h>

using namespace halcyra;

TEST(WindowPick, EqualTitleFirstThenPrefix) {
    const std::vector<TopLevelWindow> windows = {{1, "Halcyra - Module 7"},
                                                 {2, "Voxhall"},
                                                 {3, "Ampliscope - lab.ckt"},
                                                 {4, "Ampliscope"},
                                                 {5, "Voxhall - lab1.cir"}};
    EXPECT_EQ(pickWindowByTitle(windows, "Ampliscope"), 3u);
    EXPECT_EQ(pickWindowByTitle(windows, "Voxhall -"), 4u);
    EXPECT_EQ(pickWindowByTitle(windows, "Halcyra"), 0u);
    EXPECT_FALSE(pickWindowByTitle(windows, "Ladderon"));
    EXPECT_FALSE(pickWindowByTitle({{2, "Voxhall"}}, "Voxhall -"));
}

TEST(DisplayPlatform, AWaylandDesktopGetsXwaylandUnlessThePlatformWasChosen) {
    using Choice = DisplayPlatformChoice;
    const struct {
        std::map<std::string, std::string> environment;
        Choice expected;
    } cases[] = {
        {{{"DISPLAY", ":0"}}, Choice::AsItIs},
        {{}, Choice::AsItIs},
        {{{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, Choice::AsItIs},
        {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, Choice::Xwayland},
        {{{"DISPLAY", ":1"}, {"XDG_SESSION_TYPE", "wayland"}}, Choice::Xwayland},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, Choice::WaylandOnly},
        {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}},
         Choice::AsItIs},
        {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "xcb"}},
         Choice::AsItIs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseDisplayPlatform(MapEnvironment(c.environment)), c.expected)
            << testing::PrintToString(c.environment);
}

TEST(MessageBoxStyle, WindowsStyleNumbers) {
    auto quit = decodeMessageBoxStyle(65572);
    EXPECT_EQ(quit.buttons, MessageButtons::YesNo);
    EXPECT_EQ(quit.icon, MessageIcon::Question);
    EXPECT_TRUE(quit.setForeground);
    auto giveUp = decodeMessageBoxStyle(65552);
    EXPECT_EQ(giveUp.buttons, MessageButtons::Ok);
    EXPECT_EQ(giveUp.icon, MessageIcon::Stop);
    auto retry = decodeMessageBoxStyle(49);
    EXPECT_EQ(retry.buttons, MessageButtons::OkCancel);
    EXPECT_EQ(retry.icon, MessageIcon::Exclamation);
    EXPECT_FALSE(retry.setForeground);
    EXPECT_EQ(answerForDismissal(MessageButtons::YesNo), mb::No);
    EXPECT_EQ(answerForDismissal(MessageButtons::OkCancel), mb::Cancel);
    EXPECT_EQ(answerForDismissal(MessageButtons::Ok), mb::Ok);
}

TEST(Calculator, SettingFirstThenTheDesktopsCalculators) {
    auto onPath = [](const std::string& name) { return name == "galculator" || name == "xcalc"; };
    EXPECT_EQ(findCalculator("/opt/calc", onPath), "/opt/calc");
    EXPECT_EQ(findCalculator("", onPath), "galculator");
    EXPECT_EQ(findCalculator("", [](const std::string&) { return false; }), "");
}
