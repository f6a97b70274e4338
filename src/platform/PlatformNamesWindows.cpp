#include "PlatformNames.h"

namespace halcyra {

std::string executableName(const std::string& baseName) {
    return baseName + ".exe";
}

char pathSeparator() {
    return '\\';
}

std::string defaultProgramFilesDir() {
    return "C:\\Program Files";
}

// Windows always sets APPDATA; without it there is no per-user data folder to fall back on.
std::string appDataFallback(const Environment&, const std::string&) {
    return {};
}

} // namespace halcyra
