#include "DisplayPlatform.h"

namespace halcyra {

DisplayPlatformChoice chooseDisplayPlatform(const Environment& environment) {
    // The toolkit takes a session for Wayland by either sign, the socket's name or the type.
    const bool wayland = !environment.get("WAYLAND_DISPLAY").empty() ||
                         environment.get("XDG_SESSION_TYPE") == "wayland";
    if (!wayland || !environment.get("QT_QPA_PLATFORM").empty())
        return DisplayPlatformChoice::AsItIs;
    return environment.get("DISPLAY").empty() ? DisplayPlatformChoice::WaylandOnly
                                              : DisplayPlatformChoice::Xwayland;
}

} // namespace halcyra
