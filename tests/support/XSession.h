#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace halcyra::test {

// What the X server and the window manager say about the top-level windows, as a user sees them:
// which is active, where each stands, its title, its owner's process and its EWMH state.
class XSession {
public:
    // A copy of what was true when describe() ran. A property that could not be read keeps the
    // default given here, so a pid of 0 or an empty title can mean that the window gave none.
    struct Window {
        std::uint32_t id = 0;
        std::uint32_t pid = 0;
        std::string title;
        std::vector<std::string> types, states;
        std::vector<std::string> actions;        // what the window manager lets the user do with it
        int x = 0, y = 0, width = 0, height = 0; // on the root window, frame excluded
        int frameLeft = 0, frameRight = 0, frameTop = 0, frameBottom = 0; // the decoration's widths
        bool viewable = false; // mapped, on a mapped root: what a click at its place reaches
        // The frame lies outside the window's own area: with x 105, width 800 and borders of 5 on
        // the left and right, the frame starts at 100 and is 810 wide.
        int frameX() const { return x - frameLeft; }
        int frameY() const { return y - frameTop; }
        int frameWidth() const { return width + frameLeft + frameRight; }
        int frameHeight() const { return height + frameTop + frameBottom; }
        bool has(const std::vector<std::string>& list, const std::string& name) const {
            for (const auto& s : list)
                if (s == name)
                    return true;
            return false;
        }
        bool isDialog() const { return has(types, "_NET_WM_WINDOW_TYPE_DIALOG"); }
        // For a failure's message: what the window manager says of the window.
        std::string text() const {
            std::string out = "\"" + title + "\" pid " + std::to_string(pid) + " at " +
                              std::to_string(x) + "," + std::to_string(y) + " " +
                              std::to_string(width) + "x" + std::to_string(height) + " frame " +
                              std::to_string(frameLeft) + "/" + std::to_string(frameTop) + "/" +
                              std::to_string(frameRight) + "/" + std::to_string(frameBottom);
            for (const auto& s : states)
                out += " " + s;
            return out;
        }
        // Takes the short name: "FULLSCREEN" is looked up as _NET_WM_STATE_FULLSCREEN.
        bool hasState(const std::string& s) const { return has(states, "_NET_WM_STATE_" + s); }
    };

    // The null name makes xcb take the display from the DISPLAY variable, and screen_ receives the
    // screen number that goes with it. xcb_connect returns an object even on failure, so the error
    // has to be asked for; ok_ then stays false.
    XSession() {
        c_ = xcb_connect(nullptr, &screen_);
        if (xcb_connection_has_error(c_))
            return;
        ok_ = xcb_ewmh_init_atoms_replies(&ewmh_, xcb_ewmh_init_atoms(c_, &ewmh_), nullptr);
    }
    // The EWMH data is released only if its setup succeeded, and before the connection goes. A
    // failed connection must be disconnected too, to free its object.
    ~XSession() {
        if (ok_)
            xcb_ewmh_connection_wipe(&ewmh_);
        xcb_disconnect(c_);
    }
    // A copy would release the same connection a second time.
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Gives XCB_NONE when there is no usable session or the property could not be read.
    std::uint32_t activeWindow() {
        xcb_window_t active = XCB_NONE;
        if (ok_)
            xcb_ewmh_get_active_window_reply(&ewmh_, xcb_ewmh_get_active_window(&ewmh_, screen_),
                                             &active, nullptr);
        return active;
    }

    // The modifiers the X server holds down (its key and button mask).
    std::uint16_t heldModifiers() {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        xcb_query_pointer_reply_t* reply =
            xcb_query_pointer_reply(c_, xcb_query_pointer(c_, screen->root), nullptr);
        const std::uint16_t mask = reply ? reply->mask : 0;
        std::free(reply);
        return mask;
    }

    // The managed windows, in the window manager's list order.
    std::vector<Window> windows() {
        std::vector<Window> out;
        xcb_ewmh_get_windows_reply_t list{};
        if (!ok_ || !xcb_ewmh_get_client_list_reply(
                        &ewmh_, xcb_ewmh_get_client_list(&ewmh_, screen_), &list, nullptr))
            return out;
        // The ids live in the reply's memory, so it is wiped only after the loop. A window that
        // closes between the listing and its description still gets an entry, with defaults for
        // what could no longer be read.
        for (std::uint32_t i = 0; i < list.windows_len; ++i)
            out.push_back(describe(list.windows[i]));
        xcb_ewmh_get_windows_reply_wipe(&list);
        return out;
    }

    // The managed windows from the bottom of the stack to its top.
    std::vector<std::uint32_t> stacking() {
        std::vector<std::uint32_t> out;
        xcb_ewmh_get_windows_reply_t list{};
        if (ok_ &&
            xcb_ewmh_get_client_list_stacking_reply(
                &ewmh_, xcb_ewmh_get_client_list_stacking(&ewmh_, screen_), &list, nullptr)) {
            // Copies the ids out, since the wipe on the next line frees the array they came from.
            out.assign(list.windows, list.windows + list.windows_len);
            xcb_ewmh_get_windows_reply_wipe(&list);
        }
        return out;
    }
    // Whether one window stands above another in the stack.
    bool above(std::uint32_t upper, std::uint32_t lower) {
        // Positions count from the bottom, and -1 marks a window not found. With a stack of 7, 9,
        // 4, window 4 is at 2 and window 7 at 0, so 4 is above 7. If either is missing from the
        // list, or both are the same window, the answer is false.
        int upperAt = -1, lowerAt = -1, i = 0;
        for (std::uint32_t w : stacking()) {
            if (w == upper)
                upperAt = i;
            if (w == lower)
                lowerAt = i;
            ++i;
        }
        return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
    }

    // For a failure's message: the windows from the bottom of the stack up, and the active one.
    std::string stackText() {
        std::string out = "active " + std::to_string(activeWindow()) + "; windows, bottom to top:";
        for (std::uint32_t id : stacking())
            out += "\n  " + std::to_string(id) + " " + describe(id).text();
        return out;
    }

    // The part of the screen that windows may take, the desktop's panels left out. A window
    // manager that publishes none (KWin to its Xwayland's programs) gives the whole screen.
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Area workArea() {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        // The whole screen is the fallback, replaced only when the window manager publishes at
        // least one area.
        Area area{0, 0, screen->width_in_pixels, screen->height_in_pixels};
        xcb_ewmh_get_workarea_reply_t reply{};
        if (ok_ && xcb_ewmh_get_workarea_reply(&ewmh_, xcb_ewmh_get_workarea(&ewmh_, screen_),
                                               &reply, nullptr)) {
            // The property holds one rectangle per desktop; the first desktop's is used.
            if (reply.workarea_len > 0)
                area = {static_cast<int>(reply.workarea[0].x),
                        static_cast<int>(reply.workarea[0].y),
                        static_cast<int>(reply.workarea[0].width),
                        static_cast<int>(reply.workarea[0].height)};
            xcb_ewmh_get_workarea_reply_wipe(&reply);
        }
        return area;
    }

    // What a window's close button does: asks the window manager to close the window.
    void requestClose(std::uint32_t window) {
        xcb_ewmh_request_close_window(&ewmh_, screen_, window, XCB_CURRENT_TIME,
                                      XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
        // The request has no reply to wait for, so without the flush it could stay in xcb's output
        // buffer. The window may still exist when this returns; a test has to wait for it to go.
        xcb_flush(c_);
    }

    // The windows of one process, optionally only those with a title.
    std::vector<Window> windowsOf(std::uint32_t pid, const std::string& title = {}) {
        std::vector<Window> out;
        for (auto& w : windows())
            if (w.pid == pid && (title.empty() || w.title == title))
                out.push_back(w);
        return out;
    }

    // Each property is asked for on its own, so one that is missing leaves the others intact. The
    // atoms reply is reused for types, states and actions, and is wiped after each successful read
    // before the next one fills it. It does not look at ok_ itself; windows() and stacking() yield
    // no ids to describe without a usable session.
    Window describe(std::uint32_t id) {
        Window w;
        w.id = id;
        xcb_ewmh_get_utf8_strings_reply_t name{};
        if (xcb_ewmh_get_wm_name_reply(&ewmh_, xcb_ewmh_get_wm_name(&ewmh_, id), &name, nullptr)) {
            // The text is not zero-terminated, so its length must be passed.
            w.title.assign(name.strings, name.strings_len);
            xcb_ewmh_get_utf8_strings_reply_wipe(&name);
        }
        xcb_ewmh_get_wm_pid_reply(&ewmh_, xcb_ewmh_get_wm_pid(&ewmh_, id), &w.pid, nullptr);
        xcb_ewmh_get_atoms_reply_t atoms{};
        if (xcb_ewmh_get_wm_window_type_reply(&ewmh_, xcb_ewmh_get_wm_window_type(&ewmh_, id),
                                              &atoms, nullptr)) {
            for (std::uint32_t i = 0; i < atoms.atoms_len; ++i)
                w.types.push_back(atomName(atoms.atoms[i]));
            xcb_ewmh_get_atoms_reply_wipe(&atoms);
        }
        if (xcb_ewmh_get_wm_state_reply(&ewmh_, xcb_ewmh_get_wm_state(&ewmh_, id), &atoms,
                                        nullptr)) {
            for (std::uint32_t i = 0; i < atoms.atoms_len; ++i)
                w.states.push_back(atomName(atoms.atoms[i]));
            xcb_ewmh_get_atoms_reply_wipe(&atoms);
        }
        if (xcb_ewmh_get_wm_allowed_actions_reply(
                &ewmh_, xcb_ewmh_get_wm_allowed_actions(&ewmh_, id), &atoms, nullptr)) {
            for (std::uint32_t i = 0; i < atoms.atoms_len; ++i)
                w.actions.push_back(atomName(atoms.atoms[i]));
            xcb_ewmh_get_atoms_reply_wipe(&atoms);
        }
        if (auto* a =
                xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, id), nullptr)) {
            // Viewable is stricter than mapped: a mapped window inside an unmapped parent does not
            // count.
            w.viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
            // Plain xcb replies are malloc'ed blocks that the caller frees, unlike the EWMH
            // replies, which have wipe functions of their own.
            std::free(a);
        }
        xcb_ewmh_get_extents_reply_t extents{};
        if (xcb_ewmh_get_frame_extents_reply(&ewmh_, xcb_ewmh_get_frame_extents(&ewmh_, id),
                                             &extents, nullptr)) {
            w.frameLeft = static_cast<int>(extents.left);
            w.frameRight = static_cast<int>(extents.right);
            w.frameTop = static_cast<int>(extents.top);
            w.frameBottom = static_cast<int>(extents.bottom);
        }
        // Only the size is taken from here. The geometry's x and y are relative to the parent,
        // which is the frame when the window manager has put the window inside one.
        if (auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, id), nullptr)) {
            w.width = g->width;
            w.height = g->height;
            std::free(g);
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        // Translates the window's own corner (0,0) to root coordinates, which gives its place on
        // the screen whatever its parents are.
        if (auto* t = xcb_translate_coordinates_reply(
                c_, xcb_translate_coordinates(c_, id, root, 0, 0), nullptr)) {
            w.x = t->dst_x;
            w.y = t->dst_y;
            std::free(t);
        }
        return w;
    }

    // The decorations and functions a window asks the window manager for (_MOTIF_WM_HINTS).
    struct MotifHints {
        // By the Motif convention, kAll turns the meaning of the other bits around: they then name
        // what is taken away from the full set. Test it before reading a single bit.
        static constexpr std::uint32_t kAll = 0x1, kMinimize = 0x8, kMaximize = 0x10, kClose = 0x20;
        static constexpr std::uint32_t kDecorAll = 0x1, kDecorMinimize = 0x20,
                                       kDecorMaximize = 0x40;
        // Tells a window without the property from one whose property asks for nothing, as both
        // have zero in the other fields.
        bool present = false;
        std::uint32_t functions = 0, decorations = 0;
    };
    MotifHints motifHints(std::uint32_t id) {
        MotifHints hints;
        xcb_atom_t atom = XCB_NONE;
        // The 1 passed with this name means "only if it exists": asking does not create the atom.
        // If no client has ever used it, the result is XCB_NONE and there are no hints to read.
        const char name[] = "_MOTIF_WM_HINTS";
        if (auto* a =
                xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 1, sizeof name - 1, name), nullptr)) {
            atom = a->atom;
            std::free(a);
        }
        if (atom == XCB_NONE)
            return hints;
        if (auto* p = xcb_get_property_reply(
                c_, xcb_get_property(c_, 0, id, atom, XCB_ATOM_ANY, 0, 5), nullptr)) {
            // Twelve bytes are three 32-bit words: flags, functions and decorations. A shorter
            // property or one of another format is treated as absent, so that v[2] is never read
            // beyond the data.
            if (p->format == 32 && xcb_get_property_value_length(p) >= 12) {
                const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(p));
                hints.present = true;
                // The flags say which fields count: bit 0x1 for functions, bit 0x2 for
                // decorations. The words 2, 0, 0 thus give functions 0x1 (all) and decorations 0
                // (none).
                hints.functions = (v[0] & 0x1) ? v[1] : kAllFunctions;
                hints.decorations = (v[0] & 0x2) ? v[2] : kAllFunctions;
            }
            std::free(p);
        }
        return hints;
    }

private:
    static constexpr std::uint32_t kAllFunctions = 0x1; // a field not given means all
    std::string atomName(xcb_atom_t atom) {
        // Stays empty when the server does not know the atom.
        std::string name;
        if (auto* r = xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, atom), nullptr)) {
            name.assign(xcb_get_atom_name_name(r),
                        static_cast<std::size_t>(xcb_get_atom_name_name_length(r)));
            std::free(r);
        }
        return name;
    }

    xcb_connection_t* c_ = nullptr;
    int screen_ = 0;
    xcb_ewmh_connection_t ewmh_{};
    // True only once the EWMH atoms are loaded; it also decides whether the destructor has them to
    // release.
    bool ok_ = false;
};

} // namespace halcyra::test
