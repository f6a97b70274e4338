#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace halcyra {

// A top-level window by the system's own handle (an X11 window id, a Win32 HWND), for the
// window-manager questions and wishes the toolkit has no word for. The answers are in the screen's
// device pixels. On X11 they go over the toolkit's own connection, so that implementation lives
// with the Qt pieces; the Win32 one needs only the handle.
using NativeWindowHandle = std::uintptr_t;

struct NativeFrame {
    std::optional<std::pair<int, int>> inside; // the window's inside, its top-left on the screen
    // The decoration around the inside, once the window manager has said what frame it gives.
    std::optional<std::array<int, 4>> decoration; // left, top, right, bottom
};

// Nothing when the system cannot be asked (no connection to the desktop, no such window).
std::optional<NativeFrame> nativeFrameOf(NativeWindowHandle window);
// Keeps the window out of the desktop's task bar; called before the window is first shown.
void keepNativeWindowOutOfTaskBar(NativeWindowHandle window);

} // namespace halcyra
