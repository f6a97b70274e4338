/*
 * Supplies the Linux names and folders. The per-user ones come from the XDG environment variables,
 * with the home folder as the fallback. The functions only build text and touch no file, so a
 * returned path need not exist.
 */
#include "PlatformNames.h"
#include "Settings.h"

#include <algorithm>

namespace halcyra {

// Programs carry no suffix here.
std::string executableName(const std::string& baseName) {
    return baseName;
}

std::string moduleFileName(const std::string& baseName) {
    return baseName + ".so";
}

// GNOME's, KDE's, then the small ones a desktop may bring.
std::vector<std::string> desktopCalculators() {
    return {"gnome-calculator", "kcalc", "galculator", "qalculate-qt", "qalculate-gtk", "xcalc"};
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

std::vector<std::string> settingsFilePaths(const Environment& env, const std::string& homeDir) {
    // The order is the search order: the user's folder goes in first, ahead of the system ones.
    std::vector<std::string> folders;
    if (auto v = env.get("XDG_CONFIG_HOME"); !v.empty())
        folders.push_back(v);
    else if (!homeDir.empty())
        folders.push_back(homeDir + "/.config");
    std::string systemFolders = env.get("XDG_CONFIG_DIRS");
    if (systemFolders.empty())
        systemFolders = "/etc/xdg";
    // For "/a::/b" the pieces start at 0, 3 and 4; the empty middle one is skipped, leaving "/a"
    // and "/b". After the last piece start becomes size + 1, which ends the loop.
    for (std::size_t start = 0; start <= systemFolders.size();) {
        // find returns npos for the last piece; min brings that down to the text's length.
        const auto end = std::min(systemFolders.find(':', start), systemFolders.size());
        if (end > start)
            folders.push_back(systemFolders.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string> paths;
    for (const std::string& folder : folders)
        paths.push_back(folder + "/halcyra/viewer.conf");
    return paths;
}

std::string logFilePath(const Environment& env, const std::string& homeDir) {
    std::string folder = env.get("XDG_STATE_HOME");
    if (folder.empty() && !homeDir.empty())
        folder = homeDir + "/.local/state";
    // Empty only when neither the variable nor a home folder is given; stateFilePath passes that
    // emptiness on.
    return folder.empty() ? std::string() : folder + "/halcyra/viewer.log";
}

std::string stateFilePath(const Environment& env, const std::string& homeDir) {
    std::string log = logFilePath(env, homeDir);
    // Keeping everything up to the last slash puts the state file in the log's folder:
    // "/s/halcyra/viewer.log" gives "/s/halcyra/state.ini".
    return log.empty() ? log : log.substr(0, log.rfind('/') + 1) + "state.ini";
}

} // namespace halcyra
