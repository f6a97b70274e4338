#include "WindowFrame.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace halcyra {

WindowFrame frameOf(const QWidget& window) {
    const QRect inside = window.geometry();
    const QRect outside = window.frameGeometry();
    WindowFrame frame{inside.topLeft(),
                      QMargins(inside.left() - outside.left(), inside.top() - outside.top(),
                               outside.right() - inside.right(),
                               outside.bottom() - inside.bottom()),
                      false};
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window.testAttribute(Qt::WA_WState_Created))
        return frame;
    xcb_connection_t* c = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_ewmh_connection_t ewmh{};
    if (!xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(c, &ewmh), nullptr))
        return frame;
    xcb_ewmh_get_extents_reply_t extents{};
    if (xcb_ewmh_get_frame_extents_reply(&ewmh, xcb_ewmh_get_frame_extents(&ewmh, id), &extents,
                                         nullptr)) {
        frame.decoration =
            QMargins(static_cast<int>(extents.left), static_cast<int>(extents.top),
                     static_cast<int>(extents.right), static_cast<int>(extents.bottom));
        frame.framed = true;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (auto* t = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0),
                                                  nullptr)) {
        frame.inside = QPoint(t->dst_x, t->dst_y);
        std::free(t);
    }
    xcb_ewmh_connection_wipe(&ewmh);
    return frame;
}

} // namespace halcyra
