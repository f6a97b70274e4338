#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace halcyra {

// The toolkit's own X connection with the desktop's EWMH atoms, interned once per process; null
// off X11. Requests on it reach the X server in order with the toolkit's own.
xcb_ewmh_connection_t* toolkitEwmh();

} // namespace halcyra
