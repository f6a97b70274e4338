#pragma once

#include "Channels.h"
#include "Environment.h"
#include "FolderExists.h"
#include "InstanceLock.h"
#include "Locations.h"
#include "MessageBoxes.h"
#include "Settings.h"

#include <functional>
#include <string>

namespace halcyra {

// NeedsWindows: the copy has something to tell the trainee and no windows to do it in.
enum class Role { FirstCopy, SecondCopy, NeedsWindows };

struct StartUpDeps {
    const Settings& settings;
    const Environment& env;
    std::string homeDir;
    std::string programDir;
    MessageBoxes& boxes;
    PathProbe probe;
    // Creates the per-user data folder; false when it could not be made.
    std::function<bool(const std::string&)> makeFolder;
    Channels& channels;
    InstanceLock& lock;
};

struct StartUpResult {
    Locations locations;
    Role role = Role::FirstCopy;
};

// The start-up every copy runs, in its fixed order: the folders, the per-user data folder made
// when missing, the channels opened and both end flags cleared, then the role decision.
StartUpResult runStartUp(StartUpDeps& deps);

} // namespace halcyra
