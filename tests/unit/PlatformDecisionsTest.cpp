/*
 * Tests decisions about the desktop that need no display, accessibility bus or running program:
 * each function gets its facts as plain arguments and its answer is compared with an expected one.
 * Environment variables come from a map, window titles from a list, and the search for installed
 * programs from a lambda, so the machine running the tests has no influence. Most tests call a
 * function that depends on its arguments alone. The rule for a started program's window is the
 * exception: it remembers what it was told, so its cases are sequences replayed in order against
 * one object.
 */
#include "DisplayPlatform.h"
#include "Environment.h"
#include "MessageBoxes.h"
#include "PageAccessibility.h"
#include "ProgramStarter.h"
#include "StartStyleRule.h"
#include "WebDrawing.h"
#include "WindowActivation.h"

#include <gtest/gtest.h>

using namespace halcyra;

TEST(WindowPick, EqualTitleFirstThenPrefix) {
    // The answers below are positions in this list counted from 0, not the windows' own numbers,
    // which start at 1 here.
    const std::vector<TopLevelWindow> windows = {{1, "Halcyra - Module 7"},
                                                 {2, "Voxhall"},
                                                 {3, "Ampliscope - lab.ckt"},
                                                 {4, "Ampliscope"},
                                                 {5, "Voxhall - lab1.cir"}};
    // Position 2 also begins with the wanted text and comes earlier, yet the equal title at
    // position 3 wins. Taking the first prefix match in a single pass would give 2.
    EXPECT_EQ(pickWindowByTitle(windows, "Ampliscope"), 3u);
    EXPECT_EQ(pickWindowByTitle(windows, "Voxhall -"), 4u);
    // Position 0 is a real find, so callers must ask whether the result holds a value and not
    // whether that value is non-zero.
    EXPECT_EQ(pickWindowByTitle(windows, "Halcyra"), 0u);
    EXPECT_FALSE(pickWindowByTitle(windows, "Ladderon"));
    // The prefix works one way: the title must begin with the wanted text. A title shorter than
    // that text is no match, even though the text begins with the title.
    EXPECT_FALSE(pickWindowByTitle({{2, "Voxhall"}}, "Voxhall -"));
}

TEST(DisplayPlatform, AWaylandDesktopGetsXwaylandUnlessThePlatformWasChosen) {
    using Choice = DisplayPlatformChoice;
    // Either WAYLAND_DISPLAY or a session type of wayland marks a Wayland desktop, and DISPLAY
    // tells whether an X server can be reached from it. Without DISPLAY the answer is WaylandOnly.
    // QT_QPA_PLATFORM overrules both, whichever platform it names, so even xcb gives AsItIs.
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

TEST(WebDrawing, EmulatedOrMissingOpenGlDrawsOnTheProcessorUnlessTheSceneWasChosen) {
    using Drawing = WebDrawing;
    // The renderer's name decides, and an empty name counts as no OpenGL. The AMD row guards
    // against matching too loosely: its driver mentions LLVM as llvmpipe does, but it is real
    // hardware and must stay as it is. The last two rows show that either Qt variable keeps the
    // user's choice, even with an emulated or missing renderer.
    const struct {
        std::map<std::string, std::string> environment;
        std::string renderer;
        Drawing expected;
    } cases[] = {
        {{}, "llvmpipe (LLVM 15.0.6, 256 bits)", Drawing::OnTheProcessor},
        {{}, "softpipe", Drawing::OnTheProcessor},
        {{}, "Google SwiftShader", Drawing::OnTheProcessor},
        {{}, "GDI Generic", Drawing::OnTheProcessor},
        {{}, "", Drawing::OnTheProcessor},
        {{}, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", Drawing::AsItIs},
        {{}, "NVIDIA GeForce RTX 3060/PCIe/SSE2", Drawing::AsItIs},
        {{}, "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", Drawing::AsItIs},
        {{{"QT_QUICK_BACKEND", "opengl"}}, "llvmpipe (LLVM 15.0.6, 256 bits)", Drawing::AsItIs},
        {{{"QSG_RHI_BACKEND", "opengl"}}, "", Drawing::AsItIs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseWebDrawing(MapEnvironment(c.environment), c.renderer), c.expected)
            << c.renderer << " " << testing::PrintToString(c.environment);
}

// The pages get their accessibility from the web engine's flag when the accessibility bus says a
// screen reader runs or the desktop asks for accessibility, or the toolkit's switch turns it on;
// never without a bus, and never against the user's own flags about it.
TEST(PageAccessibility, TheFlagWhenAssistiveTechnologyRunsBesideTheUsersFlags) {
    using Env = std::map<std::string, std::string>;
    using Status = std::optional<AccessibilityStatus>;
    // No status at all, as opposed to a status with both switches off. Both give the same answers
    // in the table, and in both the toolkit's switch alone is enough to turn accessibility on.
    const Status none;
    const Status bothOff = AccessibilityStatus{false, false};
    const Status screenReader = AccessibilityStatus{true, false};
    const Status desktopAsks = AccessibilityStatus{false, true};
    const Env alwaysOn{{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}};
    const std::string on = kRendererAccessibilityOn;
    // An empty flags value means the variable is to be left as it is. It does not imply that runs
    // is false: in the last two rows assistive technology runs, but the user's flags already
    // settle the renderer's accessibility, so nothing is added or repeated.
    const struct {
        Env environment;
        Status bus;
        bool runs;
        std::optional<std::string> flags;
    } cases[] = {
        {{}, none, false, std::nullopt},
        {{}, bothOff, false, std::nullopt},
        {{}, screenReader, true, on},
        {{}, desktopAsks, true, on},
        {{}, AccessibilityStatus{true, true}, true, on},
        {alwaysOn, none, true, on},
        {alwaysOn, bothOff, true, on},
        // the user's flags stay, the flag after them
        {{{kWebEngineFlagsVariable, "--disable-gpu"}}, screenReader, true, "--disable-gpu " + on},
        {{{kWebEngineFlagsVariable, "--disable-gpu"}}, none, false, std::nullopt},
        // the user decided about the renderer's accessibility already
        {{{kWebEngineFlagsVariable, "--disable-renderer-accessibility"}},
         screenReader,
         true,
         std::nullopt},
        {{{kWebEngineFlagsVariable, "--lang=de " + on}}, desktopAsks, true, std::nullopt},
    };
    for (const auto& c : cases) {
        const MapEnvironment environment(c.environment);
        // The status is turned into a pair of bools for the failure message, since googletest
        // prints pairs readably.
        const std::string bus =
            c.bus ? testing::PrintToString(std::pair(c.bus->screenReaderEnabled, c.bus->isEnabled))
                  : "none";
        EXPECT_EQ(assistiveTechnologyRuns(environment, c.bus), c.runs)
            << testing::PrintToString(c.environment) << " bus " << bus;
        EXPECT_EQ(webEngineFlagsFor(environment, c.bus), c.flags)
            << testing::PrintToString(c.environment) << " bus " << bus;
    }
}

TEST(MessageBoxStyle, WindowsStyleNumbers) {
    // 65572 is 65536 + 32 + 4: set foreground, question icon, Yes and No buttons.
    auto quit = decodeMessageBoxStyle(65572);
    EXPECT_EQ(quit.buttons, MessageButtons::YesNo);
    EXPECT_EQ(quit.icon, MessageIcon::Question);
    EXPECT_TRUE(quit.setForeground);
    // 65552 is 65536 + 16, with nothing left for the buttons, and 0 there means a lone OK.
    auto giveUp = decodeMessageBoxStyle(65552);
    EXPECT_EQ(giveUp.buttons, MessageButtons::Ok);
    EXPECT_EQ(giveUp.icon, MessageIcon::Stop);
    // 49 is 48 + 1: exclamation icon, OK and Cancel. As 48 is also 32 + 16, the icon has to be
    // compared as one value; testing single bits would find the question or stop icon here.
    auto retry = decodeMessageBoxStyle(49);
    EXPECT_EQ(retry.buttons, MessageButtons::OkCancel);
    EXPECT_EQ(retry.icon, MessageIcon::Exclamation);
    EXPECT_FALSE(retry.setForeground);
    // Closing a box without pressing a button must still give an answer its buttons offer: the
    // refusing one where there is one, else OK.
    EXPECT_EQ(answerForDismissal(MessageButtons::YesNo), mb::No);
    EXPECT_EQ(answerForDismissal(MessageButtons::OkCancel), mb::Cancel);
    EXPECT_EQ(answerForDismissal(MessageButtons::Ok), mb::Ok);
}

TEST(Calculator, SettingFirstThenTheDesktopsCalculators) {
    auto onPath = [](const std::string& name) { return name == "galculator" || name == "xcalc"; };
    // The setting is returned although the lambda does not know that path, so it is not looked up
    // first. With no setting, galculator comes before xcalc though both are found, and an empty
    // string means that there is none.
    EXPECT_EQ(findCalculator("/opt/calc", onPath), "/opt/calc");
    EXPECT_EQ(findCalculator("", onPath), "galculator");
    EXPECT_EQ(findCalculator("", [](const std::string&) { return false; }), "");
}

// A started program's window gets its style once, as it first shows, and never after another
// window was made active since it showed, however late the window is found. Each case is what the
// window manager reported, in order: the course is window 1, the program's window 7, another 3.
TEST(StartStyleRule, OnceAsItShowsAndNeverAfterAnotherWindowWasChosen) {
    using Step = StartStyleRule::Step;
    using Outcome = StartStyleOutcome;
    // One entry of a replayed sequence. The first three kinds only feed the rule; Next asks it for
    // a step and compares the answer. Time is the number given in atMs, so no case waits on a
    // clock.
    struct Event {
        enum { Listed, Active, Found, Next } kind;
        std::vector<StartStyleRule::Window> windows; // listed; or the active window
        std::int64_t atMs = 0;
        Step expected = Step::Wait; // for Next
        bool maximised = false;     // for Next: whether the program's window shows maximised
    };
    const auto listed = [](std::vector<StartStyleRule::Window> w) {
        return Event{Event::Listed, std::move(w)};
    };
    const auto active = [](StartStyleRule::Window w) { return Event{Event::Active, {w}}; };
    // Tells the rule which window is the program's. It may come well after that window was listed
    // and activated, so the rule has to remember earlier reports before it knows which of them
    // matter.
    const Event found{Event::Found, {7}};
    const auto next = [](StartStyleRule::Window activeNow, std::int64_t atMs, Step expected,
                         bool maximised = false) {
        return Event{Event::Next, {activeNow}, atMs, expected, maximised};
    };
    // Requests are repeated 250 ms after the one before: asked at 0, a call at 200 still waits and
    // one at 250 asks again. After requests at 0, 250, 500 and 750, the call at 1000 gives up. The
    // outcome then tells what was lacking: NotMaximised if the window had the focus, NoAnswer if
    // it never got it. Choosing another window ends the repeats at once.
    const struct {
        const char* name;
        bool maximise;
        std::vector<Event> events;
        Outcome outcome;
    } cases[] = {
        {"the window manager gives it the focus as it shows: maximised only",
         true,
         {listed({1}), listed({1, 7}), active(0), active(7), found, next(7, 0, Step::Style),
          next(7, 50, Step::Done, true)},
         Outcome::Styled},
        {"a normal window with the focus as it shows: nothing more to wait for",
         false,
         {listed({1, 7}), active(7), found, next(7, 0, Step::Style)},
         Outcome::Styled},
        {"nobody gives it the focus: asked for once, answered",
         true,
         {listed({1}), next(1, 0, Step::Wait), listed({1}), listed({1, 7}), found,
          next(1, 50, Step::StyleAndFocus), next(1, 100, Step::Wait), active(0), active(7),
          next(7, 150, Step::Done, true)},
         Outcome::Styled},
        {"the request to maximise passed over while the window was mapped: made again",
         true,
         {listed({1, 7}), active(7), found, next(7, 0, Step::Style), next(7, 200, Step::Wait),
          next(7, 250, Step::Style), next(7, 300, Step::Done, true)},
         Outcome::Styled},
        {"never maximised: asked a few times, then the window stays as the desktop has it",
         true,
         {listed({1, 7}), active(7), found, next(7, 0, Step::Style), next(7, 250, Step::Style),
          next(7, 500, Step::Style), next(7, 750, Step::Style), next(7, 1000, Step::Done)},
         Outcome::NotMaximised},
        {"the trainee went back to the course before it showed maximised: not asked again",
         true,
         {listed({1, 7}), active(7), found, next(7, 0, Step::Style), active(1),
          next(1, 250, Step::Done)},
         Outcome::Styled},
        {"the trainee went back to the course before the window was found",
         true,
         {listed({1}), listed({1, 7}), active(7), active(0), active(1), found,
          next(1, 400, Step::Done)},
         Outcome::LeftAlone},
        {"another window chosen while the focus was asked for: not asked again",
         true,
         {listed({1, 7}), found, next(1, 0, Step::StyleAndFocus), active(3),
          next(3, 300, Step::Done)},
         Outcome::LeftAlone},
        {"choices made before it showed, and passing through no window, do not count",
         true,
         {listed({1}), active(3), active(1), listed({1, 7}), active(0), found,
          next(0, 0, Step::StyleAndFocus)},
         Outcome::Pending},
        {"a request passed over is asked again, a few times, while nothing answers",
         true,
         {listed({1, 7}), found, next(1, 0, Step::StyleAndFocus), next(1, 200, Step::Wait),
          next(1, 250, Step::FocusAgain), next(1, 500, Step::FocusAgain),
          next(1, 750, Step::FocusAgain), next(1, 1000, Step::Done)},
         Outcome::NoAnswer},
        {"no window of its own yet: nothing to do",
         true,
         {listed({1}), active(3), next(3, 0, Step::Wait), listed({1, 3, 9}),
          next(3, 50, Step::Wait)},
         Outcome::Pending},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rule for each case, because reports and request counts build up inside it.
        StartStyleRule rule(c.maximise);
        for (const Event& e : c.events)
            switch (e.kind) {
            case Event::Listed:
                rule.listed(e.windows);
                break;
            case Event::Active:
                rule.activeChanged(e.windows[0]);
                break;
            case Event::Found:
                rule.found(e.windows[0]);
                break;
            case Event::Next:
                EXPECT_EQ(rule.next(e.windows[0], e.maximised, e.atMs), e.expected)
                    << "at " << e.atMs << " ms";
                break;
            }
        // Checked once the whole sequence has run, so Pending is a proper result for cases that
        // stop while the rule is still waiting.
        EXPECT_EQ(rule.outcome(), c.outcome);
    }
}
