#pragma once

#include "StartStyleRule.h"
#include "WindowStyle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace halcyra {

struct TopLevelWindow {
    std::uint64_t id = 0;
    std::string title;
};

// The window to activate for a title: the first whose title equals it, else the first whose
// title begins with it.
std::optional<std::size_t> pickWindowByTitle(const std::vector<TopLevelWindow>& windows,
                                             const std::string& text);

class WindowActivator {
public:
    virtual ~WindowActivator() = default;
    // Brings the window chosen by pickWindowByTitle to the front; false when none matches.
    virtual bool activateByTitle(const std::string& text) = 0;
    // Gives the window of a program the style it was started with, now: maximised when asked, and
    // active. False while the process shows no window. For a program that runs already (brought
    // forward again); one just started is watched instead (watchStart).
    virtual bool styleWindowOf(ProcessId process, WindowStyle style) = 0;

    // Watches for the first window of a program started a moment ago, to give it its style once
    // as it shows (StartStyleRule); each step() looks at what happened since the last one. None
    // where the system gives a started program its style itself.
    class StartWatch {
    public:
        virtual ~StartWatch() = default;
        virtual StartStyleOutcome step() = 0;
    };
    virtual std::unique_ptr<StartWatch> watchStart(ProcessId, WindowStyle) { return nullptr; }
};

// Activation through the desktop's window manager (EWMH) on the display named by $DISPLAY.
std::unique_ptr<WindowActivator> makeSystemWindowActivator();

// How long a started program's window is waited for, to give it its style, and how often the watch
// looks.
constexpr int kStartStyleWaitMs = 20000;
constexpr int kStartStylePollMs = 50;

// Waits for the started program's window in a process of its own, which gives the window its
// style and ends; the caller goes on at once (a second copy that ends as soon as it has started a
// practice test). Only for a program with a single thread: the waiting process is a fork of it.
void styleWhenShownApart(ProcessId process, WindowStyle style);

} // namespace halcyra
