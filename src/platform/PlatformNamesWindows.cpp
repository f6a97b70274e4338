#include "PlatformNames.h"
#include "Settings.h"

namespace halcyra {

std::string executableName(const std::string& baseName) {
    return baseName + ".exe";
}

std::string moduleFileName(const std::string& baseName) {
    return baseName + ".dll";
}

// Every Windows has its calculator on the system's path.
std::vector<std::string> desktopCalculators() {
    return {"calc.exe"};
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

// The user's application-data folder, then the machine's.
std::vector<std::string> settingsFilePaths(const Environment& env, const std::string&) {
    std::vector<std::string> paths;
    for (const char* variable : {"APPDATA", "ProgramData"})
        if (auto folder = env.get(variable); !folder.empty())
            paths.push_back(folder + "\\halcyra\\viewer.conf");
    return paths;
}

// The user's local (not roaming) application-data folder.
std::string logFilePath(const Environment& env, const std::string&) {
    const std::string folder = env.get("LOCALAPPDATA");
    return folder.empty() ? std::string() : folder + "\\halcyra\\viewer.log";
}

std::string stateFilePath(const Environment& env, const std::string& homeDir) {
    std::string log = logFilePath(env, homeDir);
    return log.empty() ? log : log.substr(0, log.rfind('\\') + 1) + "state.ini";
}

} // namespace halcyra
