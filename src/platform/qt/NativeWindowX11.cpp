#include "NativeWindow.h"

#include "ToolkitX11.h"

#include <cstdlib>

namespace halcyra {

std::optional<NativeFrame> nativeFrameOf(NativeWindowHandle window) {
    xcb_ewmh_connection_t* ewmh = toolkitEwmh();
    if (!ewmh)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window);
    xcb_connection_t* c = ewmh->connection;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    NativeFrame frame;
    if (auto* t = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0),
                                                  nullptr)) {
        frame.inside = std::pair(static_cast<int>(t->dst_x), static_cast<int>(t->dst_y));
        std::free(t);
    }
    xcb_ewmh_get_extents_reply_t extents{};
    if (xcb_ewmh_get_frame_extents_reply(ewmh, xcb_ewmh_get_frame_extents(ewmh, id), &extents,
                                         nullptr))
        frame.decoration =
            std::array{static_cast<int>(extents.left), static_cast<int>(extents.top),
                       static_cast<int>(extents.right), static_cast<int>(extents.bottom)};
    return frame;
}

// On the toolkit's own connection, so the state is written before the toolkit maps the window; the
// toolkit keeps the states it finds there when it adds its own.
void keepNativeWindowOutOfTaskBar(NativeWindowHandle window) {
    xcb_ewmh_connection_t* ewmh = toolkitEwmh();
    if (!ewmh)
        return;
    xcb_atom_t skip = ewmh->_NET_WM_STATE_SKIP_TASKBAR;
    xcb_ewmh_set_wm_state(ewmh, static_cast<xcb_window_t>(window), 1, &skip);
    xcb_flush(ewmh->connection);
}

} // namespace halcyra
