#pragma once

#include "Environment.h"
#include "Settings.h"

#include <string>

namespace halcyra {

// The folders the program works with. Paths use the platform's separator and carry none at their
// end, except the user data folder, which ends with one so that file names can be appended
// directly.
struct Locations {
    std::string appDataDir;
    std::string userDataDir;
    std::string programFilesDir;
    std::string programDir;
};

// The Data setting, else the platform's fallback ($XDG_DATA_HOME, else ~/.local/share, here).
std::string appDataDirFrom(const Settings& settings, const Environment& env,
                           const std::string& homeDir);
// The Programs setting, else the platform's program folder root.
std::string programFilesDirFrom(const Settings& settings);
// The application-data folder + "/Orvenco/ZR/" (with the platform's separator). Without one the
// folder is taken relative to the working folder rather than at the root of the file system.
std::string userDataDirFrom(const std::string& appDataDir);

Locations resolveLocations(const Settings& settings, const Environment& env,
                           const std::string& homeDir, const std::string& programDir);

} // namespace halcyra
