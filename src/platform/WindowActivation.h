#pragma once

#include <cstdint>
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
};

// Activation through the desktop's window manager (EWMH) on the display named by $DISPLAY.
std::unique_ptr<WindowActivator> makeSystemWindowActivator();

} // namespace halcyra
