#pragma once

#include "Environment.h"

#include <string>

namespace halcyra {

// On a Wayland desktop a program's windows are Wayland surfaces unless it asks for X11. The
// course needs what X11 shares between programs and Wayland keeps from them: bringing another
// program's window to the front by its title, the pointer anywhere on the screen, windows standing
// where the program puts them. The desktop's Xwayland gives all three, so the windowed programs
// ask for it unless the user has chosen a platform.
enum class DisplayPlatformChoice {
    AsItIs,      // no Wayland session, or the user chose the platform
    Xwayland,    // a Wayland session with an X display: the windows go there
    WaylandOnly, // a Wayland session without an X display: the course cannot reach other windows
};

DisplayPlatformChoice chooseDisplayPlatform(const Environment& environment);

// Applies the choice to this process before its toolkit starts, and says once on the standard
// error what it chose, when there was a choice to make.
void chooseDisplayPlatformForThisProcess(const char* programPath);

} // namespace halcyra
