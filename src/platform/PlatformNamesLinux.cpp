#include "PlatformNames.h"

namespace halcyra {

// Programs carry no suffix here.
std::string executableName(const std::string& baseName) {
    return baseName;
}

char pathSeparator() {
    return '/';
}

std::string defaultProgramFilesDir() {
    return "/opt";
}

std::string appDataFallback(const Environment& env, const std::string& homeDir) {
    if (auto v = env.get("XDG_DATA_HOME"); !v.empty())
        return v;
    if (!homeDir.empty())
        return homeDir + "/.local/share";
    return {};
}

} // namespace halcyra
