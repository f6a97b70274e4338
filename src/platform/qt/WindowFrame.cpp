/*
 * Finds where a window's inside begins and how wide its borders are, in logical pixels. It starts
 * from the toolkit's geometry and replaces each part for which the X server has an answer.
 */
#include "WindowFrame.h"

#include "DevicePixels.h"
#include "ToolkitX11.h"

#include <QWidget>
#include <cstdlib>

namespace halcyra {

WindowFrame frameOf(const QWidget& window) {
    const QRect inside = window.geometry();
    const QRect outside = window.frameGeometry();
    // An inside left of 104 and an outside left of 100 make a left border of 4.
    WindowFrame frame{inside.topLeft(),
                      QMargins(inside.left() - outside.left(), inside.top() - outside.top(),
                               outside.right() - inside.right(),
                               outside.bottom() - inside.bottom()),
                      false};
    xcb_ewmh_connection_t* ewmh = toolkitEwmh();
    // winId() would create a native window for a widget that has none, so such a widget keeps the
    // toolkit's values.
    if (!ewmh || !window.testAttribute(Qt::WA_WState_Created))
        return frame;
    // The X server answers in device pixels, the toolkit's layout is in logical ones.
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_connection_t* c = ewmh->connection;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    QPoint insideOnDevice = deviceFromLogical(frame.inside);
    // The window's own origin translated to the root gives its place on the screen, whatever
    // parent the window manager has put it in. If that fails, the place converted above serves for
    // the margins below.
    if (auto* t = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0),
                                                  nullptr)) {
        insideOnDevice = QPoint(t->dst_x, t->dst_y);
        frame.inside = logicalFromDevice(insideOnDevice);
        std::free(t);
    }
    xcb_ewmh_get_extents_reply_t extents{};
    // Without an answer the toolkit's margins stay and framed remains false.
    if (xcb_ewmh_get_frame_extents_reply(ewmh, xcb_ewmh_get_frame_extents(ewmh, id), &extents,
                                         nullptr)) {
        frame.decoration = logicalFromDevice(
            QMargins(static_cast<int>(extents.left), static_cast<int>(extents.top),
                     static_cast<int>(extents.right), static_cast<int>(extents.bottom)),
            insideOnDevice);
        frame.framed = true;
    }
    return frame;
}

} // namespace halcyra
