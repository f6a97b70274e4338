#pragma once

#include "Environment.h"

#include <string>

namespace halcyra {

// The desktop the program's windows are on, as an administrator asks for it: the desktop and the
// kind of session as the session names them, the window manager as it names itself, and the
// display the windows are drawn on. Empty where nothing names them.
struct DesktopDescription {
    std::string desktop;       // $XDG_CURRENT_DESKTOP: "GNOME", "KDE"
    std::string sessionType;   // $XDG_SESSION_TYPE: "x11", "wayland"
    std::string windowManager; // "Mutter", "KWin", "Openbox"
    std::string display;       // "X11 display :0", "X11 display :0 (Xwayland)", ...
};

// Asked of the toolkit, which has started.
DesktopDescription describeDesktop(const Environment& env);

} // namespace halcyra
