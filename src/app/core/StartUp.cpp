#include "StartUp.h"

namespace halcyra {

StartUpResult runStartUp(StartUpDeps& deps) {
    StartUpResult result;
    result.locations = resolveLocations(deps.env, deps.homeDir, deps.programDir);
    if (!FolderThere(result.locations.billDir, deps.boxes, deps.probe))
        deps.makeFolder(result.locations.billDir);
    deps.channels.OpenChannels();
    deps.channels.ResetEndFlags();
    result.role = deps.lock.anotherCopyRunning() ? Role::SecondCopy : Role::FirstCopy;
    return result;
}

} // namespace halcyra
