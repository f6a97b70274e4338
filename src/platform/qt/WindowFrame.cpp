#include "WindowFrame.h"

#include "ToolkitX11.h"

#include <QWidget>
#include <cstdlib>

namespace halcyra {

WindowFrame frameOf(const QWidget& window) {
    const QRect inside = window.geometry();
    const QRect outside = window.frameGeometry();
    WindowFrame frame{inside.topLeft(),
                      QMargins(inside.left() - outside.left(), inside.top() - outside.top(),
                               outside.right() - inside.right(),
                               outside.bottom() - inside.bottom()),
                      false};
    xcb_ewmh_connection_t* ewmh = toolkitEwmh();
    if (!ewmh || !window.testAttribute(Qt::WA_WState_Created))
        return frame;
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_ewmh_get_extents_reply_t extents{};
    if (xcb_ewmh_get_frame_extents_reply(ewmh, xcb_ewmh_get_frame_extents(ewmh, id), &extents,
                                         nullptr)) {
        frame.decoration =
            QMargins(static_cast<int>(extents.left), static_cast<int>(extents.top),
                     static_cast<int>(extents.right), static_cast<int>(extents.bottom));
        frame.framed = true;
    }
    xcb_connection_t* c = ewmh->connection;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (auto* t = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0),
                                                  nullptr)) {
        frame.inside = QPoint(t->dst_x, t->dst_y);
        std::free(t);
    }
    return frame;
}

} // namespace halcyra
