/*
 * Gathers in one constructor what a copy needs to find its role: settings, channels and instance
 * lock are made first, then the start-up sequence runs over them and its result is kept.
 */
#include "CopyStart.h"

#include "FolderExists.h"
#include "PlatformNames.h"
#include "ProcessPaths.h"

namespace halcyra {
namespace {

// One source for the scope given to both the shared memory and the lock, so the two cannot
// disagree.
std::string sessionScope(const Environment& env) {
    return env.get("HALCYRA_SESSION");
}

} // namespace

// Members are initialised in the order the header declares them, and this list relies on it: home_
// feeds settingsPaths_, which feeds settings_, and channels_ dereferences memory_.
CopyStart::CopyStart(const Environment& env, MessageBoxes& boxes, Channels::Report channelProblem)
    : home_(currentHomeDir(env)), settingsPaths_(settingsFilePaths(env, home_)),
      settings_(env, readSettingsFiles(settingsPaths_)),
      memory_(makeSystemSharedMemory(sessionScope(env))),
      channels_(std::make_unique<Channels>(*memory_, std::move(channelProblem))),
      lock_(makeSystemInstanceLock(env.get("XDG_RUNTIME_DIR"), sessionScope(env))) {
    StartUpDeps deps{.settings = settings_,
                     .env = env,
                     .homeDir = home_,
                     .programDir = currentProgramDir(),
                     .boxes = boxes,
                     .probe = probePath,
                     .makeFolder = makeFolderWithParents,
                     .channels = *channels_,
                     .lock = *lock_};
    started_ = runStartUp(deps);
}

} // namespace halcyra
