#pragma once

#include <optional>
#include <string>

namespace halcyra {

// Where each course's zoom is kept for the user between sessions: a state file of the program's
// own (never the user's settings file, which stays the user's), and the course as its setting
// names it (an address, or a folder whose served address changes from run to run). Zooms kept
// by earlier versions in the settings file's [Zoom] section are still read. No state file: the
// zoom is not kept.
struct KeptZoom {
    std::string stateFile;
    std::string settingsFile; // the user's settings file, read for an earlier version's zoom
    std::string course;
};

// The zoom kept for the course, as it was written (checked by the caller), if any.
std::optional<std::string> readKeptZoom(const KeptZoom& kept);
// Keeps the zoom for the course; false when the state file could not be written.
bool storeKeptZoom(const KeptZoom& kept, int percent);

} // namespace halcyra
