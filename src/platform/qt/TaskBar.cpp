#include "TaskBar.h"

#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace halcyra {

void keepOutOfTaskBar(QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    // On the toolkit's own connection, so the state is written before the toolkit maps the window;
    // the toolkit keeps the states it finds there when it adds its own.
    xcb_connection_t* c = x11->connection();
    xcb_ewmh_connection_t ewmh{};
    if (!xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(c, &ewmh), nullptr))
        return;
    xcb_atom_t skip = ewmh._NET_WM_STATE_SKIP_TASKBAR;
    xcb_ewmh_set_wm_state(&ewmh, static_cast<xcb_window_t>(window.winId()), 1, &skip);
    xcb_flush(c);
    xcb_ewmh_connection_wipe(&ewmh);
}

} // namespace halcyra
