/*
 * Reads the pointer's position and the first button's state from the X server, over one connection
 * that lasts as long as the object. When connecting fails the root window stays 0, and query()
 * then answers with nothing.
 */
#include "Pointer.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace halcyra {
namespace {

class X11Pointer final : public Pointer {
public:
    X11Pointer() {
        int screenIndex = 0;
        connection_ = xcb_connect(nullptr, &screenIndex);
        // xcb_connect gives a connection object even on failure, so the destructor has one to
        // release after this early return too.
        if (xcb_connection_has_error(connection_))
            return;
        auto it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenIndex && it.rem; ++i)
            xcb_screen_next(&it);
        root_ = it.data ? it.data->root : 0;
    }
    ~X11Pointer() override {
        if (connection_)
            xcb_disconnect(connection_);
    }

    std::optional<PointerState> query() override {
        if (!root_ || xcb_connection_has_error(connection_))
            return std::nullopt;
        xcb_query_pointer_reply_t* reply =
            xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
        if (!reply)
            return std::nullopt;
        // The position is relative to the root window. The reply belongs to the caller, so its
        // fields are copied before it is freed.
        PointerState s{reply->root_x, reply->root_y, (reply->mask & XCB_BUTTON_MASK_1) != 0};
        std::free(reply);
        return s;
    }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

} // namespace

std::unique_ptr<Pointer> makeSystemPointer() {
    return std::make_unique<X11Pointer>();
}

} // namespace halcyra
