#pragma once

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
    // Gives the window of a started program the style it was started with: maximised when asked,
    // and active. False while the process shows no window yet.
    virtual bool styleWindowOf(ProcessId process, WindowStyle style) = 0;
};

// Activation through the desktop's window manager (EWMH) on the display named by $DISPLAY.
std::unique_ptr<WindowActivator> makeSystemWindowActivator();

// How long a started program's window is waited for, to give it its style.
constexpr int kStartStyleWaitMs = 20000;
constexpr int kStartStylePollMs = 100;

// Waits for the started program's window in a process of its own, which gives the window its
// style and ends; the caller goes on at once (a second copy that ends as soon as it has started a
// practice test). Only for a program with a single thread: the waiting process is a fork of it.
void styleWhenShownApart(ProcessId process, WindowStyle style);

} // namespace halcyra
