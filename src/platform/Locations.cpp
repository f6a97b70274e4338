#include "Locations.h"

namespace halcyra {

std::string appDataDirFrom(const Environment& env, const std::string& homeDir) {
    if (auto v = env.get("APPDATA"); !v.empty())
        return v;
    if (auto v = env.get("XDG_DATA_HOME"); !v.empty())
        return v;
    if (!homeDir.empty())
        return homeDir + "/.local/share";
    return {};
}

std::string progFilesDirFrom(const Environment& env) {
    if (auto v = env.get("ProgramFiles(x86)"); !v.empty())
        return v;
    if (auto v = env.get("ProgramFiles"); !v.empty())
        return v;
    return "/opt";
}

std::string billDirFrom(const std::string& appDataDir) {
    if (appDataDir.empty())
        return "Orvenco/ZR/";
    return appDataDir + "/Orvenco/ZR/";
}

Locations resolveLocations(const Environment& env, const std::string& homeDir,
                           const std::string& programDir) {
    Locations l;
    l.progFilesDir = progFilesDirFrom(env);
    l.appDataDir = appDataDirFrom(env, homeDir);
    l.billDir = billDirFrom(l.appDataDir);
    l.programDir = programDir;
    return l;
}

} // namespace halcyra
