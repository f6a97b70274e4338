/*
 * Reads the pointer's position and left button over an X connection of its own. The constructor
 * finds the root window and, where XInput 2 is present, selects raw button presses on it; each
 * query first empties the queued events and then asks for the current state. Without XInput 2 only
 * the button's state at the moment of the query counts.
 */
#include "Pointer.h"

#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace halcyra {
namespace {

// The pointer read from the X server. A press of the left button is taken as it happens, as the
// server's raw button events report it wherever the pointer is, so that a click shorter than the
// time between two readings still counts: "down" means down now or pressed since the reading
// before.
class X11Pointer final : public Pointer {
public:
    X11Pointer() {
        int screenIndex = 0;
        connection_ = xcb_connect(nullptr, &screenIndex);
        // xcb_connect returns an object even when it fails, and the destructor still has to
        // release it.
        if (xcb_connection_has_error(connection_))
            return;
        auto it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenIndex && it.rem; ++i)
            xcb_screen_next(&it);
        root_ = it.data ? it.data->root : 0;
        if (root_)
            watchRawPresses();
    }
    ~X11Pointer() override {
        if (connection_)
            xcb_disconnect(connection_);
    }

    std::optional<PointerState> query() override {
        if (!root_ || xcb_connection_has_error(connection_))
            return std::nullopt;
        // Emptied before the server is asked, so a press that arrives during the round trip stays
        // queued for the next reading.
        const bool pressedSince = takeRawPresses();
        xcb_query_pointer_reply_t* reply =
            xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
        if (!reply)
            return std::nullopt;
        PointerState s{reply->root_x, reply->root_y,
                       pressedSince || (reply->mask & XCB_BUTTON_MASK_1) != 0};
        std::free(reply);
        return s;
    }

private:
    void watchRawPresses() {
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(connection_, &xcb_input_id);
        if (!ext || !ext->present)
            return;
        auto* version = xcb_input_xi_query_version_reply(
            connection_, xcb_input_xi_query_version(connection_, 2, 0), nullptr);
        const bool xi2 = version && version->major_version >= 2;
        std::free(version);
        if (!xi2)
            return;
        // The request reads its mask words straight after the header, so the two lie together; the
        // 1 in the header counts one 32-bit word.
        struct {
            xcb_input_event_mask_t head;
            xcb_input_xi_event_mask_t mask;
        } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
        xcb_input_xi_select_events(connection_, root_, 1, &selection.head);
        xcb_flush(connection_);
        // Set only once the selection is sent; while it is 0, takeRawPresses counts no event as a
        // press.
        inputOpcode_ = ext->major_opcode;
    }

    bool takeRawPresses() {
        bool pressed = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            // The top bit only marks events sent by another client, so it is masked off.
            if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
                auto* ge = reinterpret_cast<xcb_ge_generic_event_t*>(event);
                // All extensions share this generic event type, so the extension's opcode and its
                // own event type must both match before the cast. The detail is the button number,
                // 1 for the left.
                if (inputOpcode_ && ge->extension == inputOpcode_ &&
                    ge->event_type == XCB_INPUT_RAW_BUTTON_PRESS &&
                    reinterpret_cast<xcb_input_raw_button_press_event_t*>(event)->detail == 1)
                    pressed = true;
            }
            std::free(event);
        }
        return pressed;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    std::uint8_t inputOpcode_ = 0;
};

} // namespace

std::unique_ptr<Pointer> makeSystemPointer() {
    return std::make_unique<X11Pointer>();
}

} // namespace halcyra
