#include "StartUp.h"

namespace halcyra {

StartUpResult runStartUp(StartUpDeps& deps) {
    StartUpResult result;
    result.locations = resolveLocations(deps.settings, deps.env, deps.homeDir, deps.programDir);
    // A copy that could not show its box stops where it asked: the copy with windows asks again.
    if (!folderExists(result.locations.userDataDir, deps.boxes, deps.probe)) {
        if (deps.boxes.missedABox()) {
            result.role = Role::NeedsWindows;
            return result;
        }
        deps.makeFolder(result.locations.userDataDir);
    }
    deps.channels.open();
    deps.channels.clearEndFlags();
    if (deps.boxes.missedABox())
        result.role = Role::NeedsWindows;
    else
        result.role = deps.lock.anotherCopyRunning() ? Role::SecondCopy : Role::FirstCopy;
    return result;
}

} // namespace halcyra
