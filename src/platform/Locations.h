#pragma once

#include "Environment.h"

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

// $APPDATA, else the platform's fallback ($XDG_DATA_HOME, else ~/.local/share, here).
std::string appDataDirFrom(const Environment& env, const std::string& homeDir);
// "ProgramFiles(x86)", else "ProgramFiles", else the platform's program folder root.
std::string programFilesDirFrom(const Environment& env);
// The application-data folder + "/Orvenco/ZR/" (with the platform's separator). Without one the
// folder is taken relative to the working folder rather than at the root of the file system.
std::string userDataDirFrom(const std::string& appDataDir);

Locations resolveLocations(const Environment& env, const std::string& homeDir,
                           const std::string& programDir);

} // namespace halcyra
