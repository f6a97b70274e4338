#pragma once

#include <QString>
#include <optional>
#include <string>

namespace halcyra {

// What the program keeps per course in its state file (through QSettings, which writes beside and
// renames over under a lock file of its own): the zoom, the reading, the port a folder was served
// on. The course as its setting names it: an address, or a folder.

// The course as one key of a section: QSettings would take its slashes for groups.
QString courseStateKey(const char* section, const std::string& course);

// The port a course folder was served on last, so that it is served at the same address again
// (the web engine keeps visited links by address). Nothing without a state file or a port kept.
std::optional<int> readServedPort(const std::string& stateFile, const std::string& folder);
void storeServedPort(const std::string& stateFile, const std::string& folder, int port);

} // namespace halcyra
