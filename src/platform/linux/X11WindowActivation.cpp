/*
 * Activates and maximises other programs' windows by sending requests to the window manager.
 * WindowManagerConnection holds the display connection and the atoms, and its ok() must be true
 * before its other methods are used. X11WindowActivator opens one for each direct request, while
 * X11StartWatch keeps one open, passes window changes to a StartStyleRule and carries out the step
 * the rule returns. styleWhenShownApart runs such a watch in a forked process, so the caller does
 * not wait for the window.
 */
#include "WindowActivation.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace halcyra {
namespace {

// Gives an empty string when the property is absent, has another type or cannot be read. The
// length of 1024 counts 32-bit units, so at most 4096 bytes are read and a longer text is cut
// there.
std::string readStringProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property,
                               xcb_atom_t type) {
    auto cookie = xcb_get_property(c, 0, w, property, type, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    std::string value;
    if (reply) {
        int len = xcb_get_property_value_length(reply);
        if (len > 0 && reply->type == type)
            value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(len));
        std::free(reply);
    }
    return value;
}

// Costs one round trip. The result stays XCB_NONE when no reply comes.
xcb_window_t activeWindow(xcb_ewmh_connection_t& ewmh, int screenIndex) {
    xcb_window_t active = XCB_NONE;
    xcb_ewmh_get_active_window_reply(&ewmh, xcb_ewmh_get_active_window(&ewmh, screenIndex), &active,
                                     nullptr);
    return active;
}

// Source "pager", naming the window active now: window managers honour such a request even when
// the asking program has no window of its own in front.
void askActivation(xcb_connection_t* c, xcb_ewmh_connection_t& ewmh, int screenIndex,
                   xcb_window_t target) {
    xcb_ewmh_request_change_active_window(&ewmh, screenIndex, target,
                                          XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, XCB_CURRENT_TIME,
                                          activeWindow(ewmh, screenIndex));
    // Not every caller goes on to wait for a reply, so without the flush the request could stay in
    // xcb's buffer.
    xcb_flush(c);
}

// A window manager busy mapping a new window may pass over a request, so it is sent again until
// the window is active, for a while.
void requestActivation(xcb_connection_t* c, xcb_ewmh_connection_t& ewmh, int screenIndex,
                       xcb_window_t target) {
    // Four tries of 20 polls with 10 ms between them: it gives up after about 800 ms plus the
    // round trips, and the caller is not told which way it ended.
    constexpr int kTries = 4;
    constexpr int kPollsPerTry = 20;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        askActivation(c, ewmh, screenIndex, target);
        for (int poll = 0; poll < kPollsPerTry; ++poll) {
            // Looked at before the sleep, so a window that is active already costs no wait.
            if (activeWindow(ewmh, screenIndex) == target)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

// One connection to the display and its window manager's atoms, for one question.
class WindowManagerConnection {
public:
    // A failed connection is kept in c_ for the destructor to release; ok_ turns true only when
    // the atoms have arrived.
    WindowManagerConnection() {
        c_ = xcb_connect(nullptr, &screen_);
        if (!c_ || xcb_connection_has_error(c_))
            return;
        ok_ = xcb_ewmh_init_atoms_replies(&ewmh_, xcb_ewmh_init_atoms(c_, &ewmh_), nullptr);
    }
    ~WindowManagerConnection() {
        if (ok_)
            xcb_ewmh_connection_wipe(&ewmh_);
        if (c_)
            xcb_disconnect(c_);
    }
    // A copy would wipe the same atoms and close the same connection a second time.
    WindowManagerConnection(const WindowManagerConnection&) = delete;
    WindowManagerConnection& operator=(const WindowManagerConnection&) = delete;

    bool ok() const { return ok_; }

    // Empty both when there are no windows and when no reply comes. The ids are copied out because
    // the list points into the reply, which the wipe frees.
    std::vector<xcb_window_t> clients() {
        std::vector<xcb_window_t> out;
        xcb_ewmh_get_windows_reply_t list{};
        if (xcb_ewmh_get_client_list_reply(&ewmh_, xcb_ewmh_get_client_list(&ewmh_, screen_), &list,
                                           nullptr)) {
            out.assign(list.windows, list.windows + list.windows_len);
            xcb_ewmh_get_windows_reply_wipe(&list);
        }
        return out;
    }

    // The UTF-8 name is preferred; the older WM_NAME stands in when that is missing or empty, and
    // its bytes are returned unconverted.
    std::string title(xcb_window_t w) {
        std::string t = readStringProperty(c_, w, ewmh_._NET_WM_NAME, ewmh_.UTF8_STRING);
        return t.empty() ? readStringProperty(c_, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) : t;
    }

    // The number is what the window's own property says; 0 when it has none.
    std::uint32_t processOf(xcb_window_t w) {
        std::uint32_t pid = 0;
        xcb_ewmh_get_wm_pid_reply(&ewmh_, xcb_ewmh_get_wm_pid(&ewmh_, w), &pid, nullptr);
        return pid;
    }

    // Blocks until the window is active or the tries run out, whereas askToActivate sends one
    // request and returns.
    void activate(xcb_window_t w) { requestActivation(c_, ewmh_, screen_, w); }
    void askToActivate(xcb_window_t w) { askActivation(c_, ewmh_, screen_, w); }
    xcb_window_t active() { return activeWindow(ewmh_, screen_); }

    // From now on the changes of the root window's properties queue up as events.
    void watchRoot() {
        // The event mask is kept per client, so this leaves what other programs watch on the root
        // window untouched.
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c_, ewmh_.screens[screen_]->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c_);
    }
    // The root window's property changes queued since the last call, in their order.
    template <typename Handle> void drainRootChanges(Handle handle) {
        // Polling never blocks: the loop ends as soon as nothing is queued. Events that arrive
        // while the handler makes its own round trips are taken by the same loop.
        while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
            if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY)
                handle(reinterpret_cast<xcb_property_notify_event_t*>(event)->atom);
            std::free(event);
        }
    }
    xcb_atom_t activeAtom() const { return ewmh_._NET_ACTIVE_WINDOW; }
    xcb_atom_t clientListAtom() const { return ewmh_._NET_CLIENT_LIST; }

    // One message carries both directions. Adding the states, not toggling them, leaves a window
    // that is already maximised as it is.
    void maximise(xcb_window_t w) {
        xcb_ewmh_request_change_wm_state(
            &ewmh_, screen_, w, XCB_EWMH_WM_STATE_ADD, ewmh_._NET_WM_STATE_MAXIMIZED_VERT,
            ewmh_._NET_WM_STATE_MAXIMIZED_HORZ, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
        xcb_flush(c_);
    }

    // A window maximised in one direction only counts as not maximised, and so does one whose
    // state cannot be read.
    bool isMaximised(xcb_window_t w) {
        xcb_ewmh_get_atoms_reply_t state{};
        if (!xcb_ewmh_get_wm_state_reply(&ewmh_, xcb_ewmh_get_wm_state(&ewmh_, w), &state, nullptr))
            return false;
        bool vertically = false, horizontally = false;
        for (std::uint32_t i = 0; i < state.atoms_len; ++i) {
            vertically |= state.atoms[i] == ewmh_._NET_WM_STATE_MAXIMIZED_VERT;
            horizontally |= state.atoms[i] == ewmh_._NET_WM_STATE_MAXIMIZED_HORZ;
        }
        xcb_ewmh_get_atoms_reply_wipe(&state);
        return vertically && horizontally;
    }

private:
    xcb_connection_t* c_ = nullptr;
    int screen_ = 0;
    xcb_ewmh_connection_t ewmh_{};
    bool ok_ = false;
};

// A program's first window, watched on a connection of its own from the program's start: every
// change of the desktop's windows and of the active one reaches the rule in the order the window
// manager made it, however late a step looks at them.
class X11StartWatch final : public WindowActivator::StartWatch {
public:
    X11StartWatch(ProcessId process, WindowStyle style) : process_(process), style_(style) {
        if (!desktop_.ok())
            return;
        // Watching starts before the first listing: a window that appears between the two then
        // still arrives as an event, where the other order would miss it.
        desktop_.watchRoot();
        listClients();
    }

    // One look, to be repeated by the caller while the outcome is Pending. Queued changes reach
    // the rule first, then the program's window is searched for, and only then is the rule asked
    // what to do.
    StartStyleOutcome step() override {
        if (!desktop_.ok())
            return StartStyleOutcome::NoAnswer;
        // An event names only the property that changed, so its value is fetched with a request of
        // its own.
        desktop_.drainRootChanges([this](xcb_atom_t changed) {
            if (changed == desktop_.clientListAtom())
                listClients();
            else if (changed == desktop_.activeAtom())
                rule_.activeChanged(desktop_.active());
        });
        // Searched again at each step until a window carries the process number, as the program
        // may take a while to show one. The first match in the list is kept for the rest of the
        // watch.
        if (own_ == XCB_NONE)
            for (xcb_window_t w : desktop_.clients())
                if (desktop_.processOf(w) == process_) {
                    own_ = w;
                    rule_.found(w);
                    break;
                }
        // Counted from the watch's construction on a steady clock, so setting the system time does
        // not shift it.
        const auto sinceStart = std::chrono::steady_clock::now() - start_;
        const auto nowMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
        // Asked of the window manager only while the answer counts: one round trip a look.
        const bool maximised = style_ == WindowStyle::MaximizedWithFocus && own_ != XCB_NONE &&
                               desktop_.isMaximised(own_);
        switch (rule_.next(desktop_.active(), maximised, nowMs)) {
        case StartStyleRule::Step::StyleAndFocus:
            maximiseIfAsked();
            desktop_.askToActivate(own_);
            break;
        case StartStyleRule::Step::Style:
            maximiseIfAsked();
            break;
        case StartStyleRule::Step::FocusAgain:
            // Sent without waiting for the result, so a step is never held up by the polling in
            // requestActivation; a later step sees whether it worked.
            desktop_.askToActivate(own_);
            break;
        case StartStyleRule::Step::Wait:
        case StartStyleRule::Step::Done:
            break;
        }
        return rule_.outcome();
    }

private:
    // The rule gets the whole list each time, not just the windows that were added.
    void listClients() {
        const std::vector<xcb_window_t> clients = desktop_.clients();
        rule_.listed({clients.begin(), clients.end()});
    }
    void maximiseIfAsked() {
        if (style_ == WindowStyle::MaximizedWithFocus)
            desktop_.maximise(own_);
    }

    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    ProcessId process_;
    // Must stay declared before rule_, whose initialiser reads it: members are initialised in the
    // order of their declaration.
    WindowStyle style_;
    WindowManagerConnection desktop_;
    StartStyleRule rule_{style_ == WindowStyle::MaximizedWithFocus};
    // XCB_NONE until step() finds the program's window. The rule's steps that style or focus act
    // on this id.
    xcb_window_t own_ = XCB_NONE;
};

class X11WindowActivator final : public WindowActivator {
public:
    // True means that a title matched, even if the window manager never made the window active.
    bool activateByTitle(const std::string& text) override {
        WindowManagerConnection desktop;
        if (!desktop.ok())
            return false;
        const std::vector<xcb_window_t> clients = desktop.clients();
        std::vector<TopLevelWindow> windows;
        for (xcb_window_t w : clients)
            windows.push_back({w, desktop.title(w)});
        // The choice is an index into windows, not a window id.
        auto chosen = pickWindowByTitle(windows, text);
        if (chosen)
            desktop.activate(static_cast<xcb_window_t>(windows[*chosen].id));
        return chosen.has_value();
    }

    // Acts on the first listed window of the process. False when it has none at this moment or
    // there is no usable connection; true says only that the requests were made.
    bool styleWindowOf(ProcessId process, WindowStyle style) override {
        WindowManagerConnection desktop;
        if (!desktop.ok())
            return false;
        for (xcb_window_t w : desktop.clients()) {
            if (desktop.processOf(w) != process)
                continue;
            if (style == WindowStyle::MaximizedWithFocus)
                desktop.maximise(w);
            desktop.activate(w);
            return true;
        }
        return false;
    }

    // The first listing of windows happens here, in the watch's constructor, not at its first
    // step.
    std::unique_ptr<StartWatch> watchStart(ProcessId process, WindowStyle style) override {
        return std::make_unique<X11StartWatch>(process, style);
    }
};

} // namespace

std::unique_ptr<WindowActivator> makeSystemWindowActivator() {
    return std::make_unique<X11WindowActivator>();
}

// Returns at once in the caller, also when the fork fails, in which case nobody watches. The child
// never returns from here: it leaves by _exit, which skips the exit handlers and buffered output
// it inherited from the caller.
void styleWhenShownApart(ProcessId process, WindowStyle style) {
    const pid_t watcher = ::fork();
    if (watcher != 0)
        return; // the caller goes on; the watcher, once the caller has ended, belongs to init
    // Nothing of the caller's is kept open: its channels in particular go with the caller.
    ::close_range(3, ~0U, 0);
    // Made after the fork and the closing of descriptors, so its display connection belongs to the
    // watcher alone.
    X11StartWatch watch(process, style);
    // Only the sleeps are counted, so the time spent in the steps comes on top of the limit.
    for (int waited = 0; waited < kStartStyleWaitMs; waited += kStartStylePollMs) {
        // NoAnswer ends the loop as well, so without a usable display the watcher leaves after its
        // first look.
        if (watch.step() != StartStyleOutcome::Pending)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kStartStylePollMs));
    }
    ::_exit(0);
}

} // namespace halcyra
