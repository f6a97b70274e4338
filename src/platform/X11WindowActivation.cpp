/*
 * Finds a window by its title in the window manager's client list and asks the manager to make it
 * active. Each call opens its own connection, reads the titles into a list, lets pickWindowByTitle
 * choose an index and turns that back into a window id for requestActivation. The EWMH atoms have
 * to be fetched before the other EWMH requests, which are built from them.
 */
#include "WindowActivation.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace halcyra {
namespace {

std::string readStringProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property,
                               xcb_atom_t type) {
    // The length counts 32-bit units, so at most 4096 bytes are read and a longer text comes back
    // cut.
    auto cookie = xcb_get_property(c, 0, w, property, type, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    std::string value;
    if (reply) {
        int len = xcb_get_property_value_length(reply);
        // When the property is missing or has another type, the reply's type differs from the one
        // asked for and the result stays empty.
        if (len > 0 && reply->type == type)
            value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(len));
        std::free(reply);
    }
    return value;
}

xcb_window_t activeWindow(xcb_ewmh_connection_t& ewmh, int screenIndex) {
    // Stays XCB_NONE when no answer comes. That equals no real window, so requestActivation goes
    // on waiting.
    xcb_window_t active = XCB_NONE;
    xcb_ewmh_get_active_window_reply(&ewmh, xcb_ewmh_get_active_window(&ewmh, screenIndex), &active,
                                     nullptr);
    return active;
}

// Source "pager", naming the window active now: window managers honour such a request even when
// the asking program has no window of its own in front. A window manager busy mapping a new
// window may pass over a request, so it is sent again until the window is active, for a while.
void requestActivation(xcb_connection_t* c, xcb_ewmh_connection_t& ewmh, int screenIndex,
                       xcb_window_t target) {
    // 4 tries of 20 polls, 10 ms apart, hold the caller for about 800 ms plus the round trips when
    // the window does not become active.
    constexpr int kTries = 4;
    constexpr int kPollsPerTry = 20;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        xcb_ewmh_request_change_active_window(&ewmh, screenIndex, target,
                                              XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, XCB_CURRENT_TIME,
                                              activeWindow(ewmh, screenIndex));
        xcb_flush(c);
        for (int poll = 0; poll < kPollsPerTry; ++poll) {
            if (activeWindow(ewmh, screenIndex) == target)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

class X11WindowActivator final : public WindowActivator {
public:
    bool activateByTitle(const std::string& text) override {
        int screenIndex = 0;
        xcb_connection_t* c = xcb_connect(nullptr, &screenIndex);
        if (!c || xcb_connection_has_error(c)) {
            if (c)
                xcb_disconnect(c);
            return false;
        }
        bool activated = activate(c, screenIndex, text);
        xcb_disconnect(c);
        return activated;
    }

private:
    static bool activate(xcb_connection_t* c, int screenIndex, const std::string& text) {
        xcb_ewmh_connection_t ewmh{};
        if (!xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(c, &ewmh), nullptr))
            return false;
        std::vector<TopLevelWindow> windows;
        xcb_ewmh_get_windows_reply_t list{};
        // Without a client list the windows stay empty, nothing is chosen and the result is false.
        if (xcb_ewmh_get_client_list_reply(&ewmh, xcb_ewmh_get_client_list(&ewmh, screenIndex),
                                           &list, nullptr)) {
            for (std::uint32_t i = 0; i < list.windows_len; ++i) {
                xcb_window_t w = list.windows[i];
                std::string title = readStringProperty(c, w, ewmh._NET_WM_NAME, ewmh.UTF8_STRING);
                // A window without a UTF-8 _NET_WM_NAME is known by its older WM_NAME.
                if (title.empty())
                    title = readStringProperty(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
                windows.push_back({w, title});
            }
            xcb_ewmh_get_windows_reply_wipe(&list);
        }
        auto chosen = pickWindowByTitle(windows, text);
        if (chosen)
            requestActivation(c, ewmh, screenIndex, static_cast<xcb_window_t>(windows[*chosen].id));
        xcb_ewmh_connection_wipe(&ewmh);
        // True means that a window matched and was asked for; it may still not be active when the
        // tries run out.
        return chosen.has_value();
    }
};

} // namespace

std::unique_ptr<WindowActivator> makeSystemWindowActivator() {
    return std::make_unique<X11WindowActivator>();
}

} // namespace halcyra
