#include "Locations.h"

#include "PlatformNames.h"

namespace halcyra {

std::string appDataDirFrom(const Environment& env, const std::string& homeDir) {
    if (auto v = env.get("APPDATA"); !v.empty())
        return v;
    return appDataFallback(env, homeDir);
}

std::string programFilesDirFrom(const Environment& env) {
    if (auto v = env.get("ProgramFiles(x86)"); !v.empty())
        return v;
    if (auto v = env.get("ProgramFiles"); !v.empty())
        return v;
    return defaultProgramFilesDir();
}

std::string userDataDirFrom(const std::string& appDataDir) {
    // With no application-data folder the folder is relative to the working folder, never at the
    // root.
    return pathIn(appDataDir, {"Orvenco", "ZR"}) + pathSeparator();
}

Locations resolveLocations(const Environment& env, const std::string& homeDir,
                           const std::string& programDir) {
    Locations l;
    l.programFilesDir = programFilesDirFrom(env);
    l.appDataDir = appDataDirFrom(env, homeDir);
    l.userDataDir = userDataDirFrom(l.appDataDir);
    l.programDir = programDir;
    return l;
}

} // namespace halcyra
