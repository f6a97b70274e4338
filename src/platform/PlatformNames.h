#pragma once

#include "Environment.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

// How this platform names files and folders; one implementation per platform.

// The name of a program file ("amplis" here, "amplis.exe" on Windows).
std::string executableName(const std::string& baseName);
// The file of a module loaded at first use ("halcyra-print.so" here, "halcyra-print.dll" on
// Windows).
std::string moduleFileName(const std::string& baseName);
// The calculators the Calc button looks for, in order, when none is set.
std::vector<std::string> desktopCalculators();
// The separator between the names of a path ('/' here, '\' on Windows).
char pathSeparator();
// The folder the companion simulators are installed under when the environment names none.
std::string defaultProgramFilesDir();
// The per-user data folder when $APPDATA is not set; empty when none is known.
std::string appDataFallback(const Environment& env, const std::string& homeDir);

// Where the settings files are looked for, in order (see Settings.h).
std::vector<std::string> settingsFilePaths(const Environment& env, const std::string& homeDir);
// The program's log file, in the user's folder for such state (here $XDG_STATE_HOME, else
// ~/.local/state, + "/halcyra/viewer.log"); empty when no such folder is known.
std::string logFilePath(const Environment& env, const std::string& homeDir);
// The file of what the program keeps for the user between sessions (each course's zoom), beside
// the log: "state.ini"; empty when no such folder is known.
std::string stateFilePath(const Environment& env, const std::string& homeDir);

// The folder followed by each name, with the platform's separator between them.
std::string pathIn(std::string folder, std::initializer_list<std::string_view> names);

} // namespace halcyra
