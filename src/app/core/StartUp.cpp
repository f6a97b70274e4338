#include "StartUp.h"

namespace halcyra {

StartUpResult runStartUp(StartUpDeps& deps) {
    StartUpResult result;
    result.locations = resolveLocations(deps.settings, deps.env, deps.homeDir, deps.programDir);
    if (!folderExists(result.locations.userDataDir, deps.boxes, deps.probe))
        deps.makeFolder(result.locations.userDataDir);
    deps.channels.open();
    deps.channels.clearEndFlags();
    result.role = deps.lock.anotherCopyRunning() ? Role::SecondCopy : Role::FirstCopy;
    return result;
}

} // namespace halcyra
