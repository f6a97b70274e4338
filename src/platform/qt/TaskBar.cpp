#include "TaskBar.h"

#include "ToolkitX11.h"

#include <QWidget>

namespace halcyra {

void keepOutOfTaskBar(QWidget& window) {
    // On the toolkit's own connection, so the state is written before the toolkit maps the window;
    // the toolkit keeps the states it finds there when it adds its own.
    xcb_ewmh_connection_t* ewmh = toolkitEwmh();
    if (!ewmh)
        return;
    xcb_atom_t skip = ewmh->_NET_WM_STATE_SKIP_TASKBAR;
    xcb_ewmh_set_wm_state(ewmh, static_cast<xcb_window_t>(window.winId()), 1, &skip);
    xcb_flush(ewmh->connection);
}

} // namespace halcyra
