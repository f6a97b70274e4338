/*
 * Interns the EWMH atoms on the toolkit's connection at the first call and keeps the result, null
 * included, so a failure is not tried again. The application object must exist by then.
 */
#include "ToolkitX11.h"

#include <QGuiApplication>

namespace halcyra {

xcb_ewmh_connection_t* toolkitEwmh() {
    static xcb_ewmh_connection_t* const ewmh = []() -> xcb_ewmh_connection_t* {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11)
            return nullptr;
        static xcb_ewmh_connection_t atoms{};
        xcb_connection_t* c = x11->connection();
        return xcb_ewmh_init_atoms_replies(&atoms, xcb_ewmh_init_atoms(c, &atoms), nullptr)
                   ? &atoms
                   : nullptr;
    }();
    return ewmh;
}

} // namespace halcyra
