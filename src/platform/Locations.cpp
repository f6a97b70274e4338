/*
 * Works out the folders the program uses, taking a setting first and the platform's default
 * otherwise. The application-data folder has to be settled before the user data folder, which is
 * built from it; the program's own folder passes through unchanged.
 */
#include "Locations.h"

#include "PlatformNames.h"

namespace halcyra {

std::string appDataDirFrom(const Settings& settings, const Environment& env,
                           const std::string& homeDir) {
    // A value that is set is returned as it stands, without a look at whether the folder exists.
    if (auto v = settings.get(Setting::Data); v.isSet())
        return v.value;
    return appDataFallback(env, homeDir);
}

std::string programFilesDirFrom(const Settings& settings) {
    if (auto v = settings.get(Setting::Programs); v.isSet())
        return v.value;
    return defaultProgramFilesDir();
}

// The relative result for an empty folder comes from pathIn, which puts no separator before the
// first name.
std::string userDataDirFrom(const std::string& appDataDir) {
    // With no application-data folder the folder is relative to the working folder, never at the
    // root.
    return pathIn(appDataDir, {"Orvenco", "ZR"}) + pathSeparator();
}

Locations resolveLocations(const Settings& settings, const Environment& env,
                           const std::string& homeDir, const std::string& programDir) {
    Locations l;
    l.programFilesDir = programFilesDirFrom(settings);
    l.appDataDir = appDataDirFrom(settings, env, homeDir);
    l.userDataDir = userDataDirFrom(l.appDataDir);
    l.programDir = programDir;
    return l;
}

} // namespace halcyra
