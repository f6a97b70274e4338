/*
 * Describes the desktop from three sources: the session's environment variables, the window
 * manager's own answer over the toolkit's X connection, and the platform the toolkit runs on.
 */
#include "DesktopDescription.h"

#include "ToolkitX11.h"

#include <QGuiApplication>

namespace halcyra {
namespace {

// The name the window manager gives its check window (EWMH).
std::string windowManagerName() {
    xcb_ewmh_connection_t* ewmh = toolkitEwmh();
    if (!ewmh || ewmh->nb_screens < 1)
        return {};
    xcb_window_t check = 0;
    // The root window of the first screen names the check window, and the name is then read from
    // that window; a failure at either step gives an empty name.
    if (!xcb_ewmh_get_supporting_wm_check_reply(
            ewmh, xcb_ewmh_get_supporting_wm_check(ewmh, ewmh->screens[0]->root), &check, nullptr))
        return {};
    xcb_ewmh_get_utf8_strings_reply_t name{};
    if (!xcb_ewmh_get_wm_name_reply(ewmh, xcb_ewmh_get_wm_name(ewmh, check), &name, nullptr))
        return {};
    // The reply carries a length, and its text is copied before the wipe frees it.
    std::string text(name.strings, name.strings_len);
    xcb_ewmh_get_utf8_strings_reply_wipe(&name);
    return text;
}

} // namespace

DesktopDescription describeDesktop(const Environment& env) {
    DesktopDescription d{.desktop = env.get("XDG_CURRENT_DESKTOP"),
                         .sessionType = env.get("XDG_SESSION_TYPE"),
                         .windowManager = windowManagerName(),
                         .display = {}};
    const std::string platform = QGuiApplication::platformName().toStdString();
    // Either sign is enough; with the xcb platform and DISPLAY ":0" it gives "X11 display :0
    // (Xwayland)".
    const bool waylandSession = !env.get("WAYLAND_DISPLAY").empty() || d.sessionType == "wayland";
    if (platform == "xcb")
        d.display = "X11 display " + env.get("DISPLAY") + (waylandSession ? " (Xwayland)" : "");
    else if (platform.starts_with("wayland"))
        d.display = "Wayland display " + env.get("WAYLAND_DISPLAY");
    else
        d.display = "the toolkit's platform " + platform;
    return d;
}

} // namespace halcyra
