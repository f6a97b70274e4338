#pragma once

#include <filesystem>
#include <string>

#ifdef _WIN32
#include "windows/Wide.h"
#endif

namespace halcyra {

// Paths from and to the program's UTF-8 texts. On Windows by their wide (UTF-16) names, so that
// a folder named in any language ("Łódź", "Ausgabe Übung") is found, read and written whatever
// the system's ANSI code page; elsewhere by their bytes.
inline std::filesystem::path pathFromUtf8(const std::string& utf8) {
#ifdef _WIN32
    return std::filesystem::path(widen(utf8));
#else
    return std::filesystem::path(utf8);
#endif
}

inline std::string utf8Of(const std::filesystem::path& path) {
#ifdef _WIN32
    return narrow(path.native());
#else
    return path.native();
#endif
}

} // namespace halcyra
