/*
 * Carries out the platform choice for the running process through an environment variable, and
 * reports it on standard error. Qt reads QT_QPA_PLATFORM when its application object is created,
 * so a later call would have no effect.
 */
#include "DisplayPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace halcyra {

void chooseDisplayPlatformForThisProcess(const char* programPath) {
    const char* slash = std::strrchr(programPath, '/');
    const char* programName = slash ? slash + 1 : programPath;
    switch (chooseDisplayPlatform(SystemEnvironment())) {
    case DisplayPlatformChoice::AsItIs:
        return;
    // This case arises only when the variable is unset or empty, so overwriting it discards no
    // choice of the user's.
    case DisplayPlatformChoice::Xwayland:
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        std::fprintf(
            stderr,
            "%s: a Wayland desktop: the windows open on its Xwayland (QT_QPA_PLATFORM=xcb), "
            "where the course can bring other programs' windows forward\n",
            programName);
        return;
    case DisplayPlatformChoice::WaylandOnly:
        std::fprintf(
            stderr,
            "%s: a Wayland desktop without Xwayland (DISPLAY is not set): the course cannot "
            "bring other programs' windows forward nor place its popups at the pointer\n",
            programName);
        return;
    }
}

} // namespace halcyra
