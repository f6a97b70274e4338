#pragma once

#include <string>

namespace halcyra {

// The command line as the program sees it: the arguments after the program's path, joined with
// single spaces.
std::string joinCommandLine(int argc, const char* const* argv);

// The program users start, and the windowed program it hands over to when a copy needs windows;
// both live in the same folder.
inline constexpr const char* kLauncherName = "halcyra-viewer";
inline constexpr const char* kWindowedProgramName = "halcyra-viewer-gui";
// Makes the media framework's plugin registry, started by the launcher for the first copy (Linux).
inline constexpr const char* kMediaPrepareName = "halcyra-media-prepare";

} // namespace halcyra
