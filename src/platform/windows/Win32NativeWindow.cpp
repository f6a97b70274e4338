#include "NativeWindow.h"

#include <dwmapi.h>
#include <windows.h>

namespace halcyra {

std::optional<NativeFrame> nativeFrameOf(NativeWindowHandle handle) {
    const HWND window = reinterpret_cast<HWND>(handle);
    if (!IsWindow(window))
        return std::nullopt;
    NativeFrame frame;
    POINT inside{0, 0};
    RECT client{};
    if (!ClientToScreen(window, &inside) || !GetClientRect(window, &client))
        return frame;
    frame.inside = std::pair(static_cast<int>(inside.x), static_cast<int>(inside.y));
    // The frame the user sees: the window's rectangle holds invisible resize borders where the
    // desktop composes the windows, its visible bounds do not.
    RECT outside{};
    if (DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &outside, sizeof outside) !=
            S_OK &&
        !GetWindowRect(window, &outside))
        return frame;
    frame.decoration = std::array{static_cast<int>(inside.x - outside.left),
                                  static_cast<int>(inside.y - outside.top),
                                  static_cast<int>(outside.right - (inside.x + client.right)),
                                  static_cast<int>(outside.bottom - (inside.y + client.bottom))};
    return frame;
}

// A tool window has no button in the task bar.
void keepNativeWindowOutOfTaskBar(NativeWindowHandle handle) {
    const HWND window = reinterpret_cast<HWND>(handle);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    SetWindowLongPtrW(window, GWL_EXSTYLE, (style | WS_EX_TOOLWINDOW) & ~WS_EX_APPWINDOW);
}

} // namespace halcyra
