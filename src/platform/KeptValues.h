#pragma once

#include <optional>
#include <string>

namespace halcyra {

// Values an earlier version kept for the user in the user's own settings file (the first of
// settingsFilePaths), in sections of their own beside [Viewer]: each course's zoom in [Zoom]. They
// are read, never written any more.

// The value of `key` in `section` of a settings file's text.
std::optional<std::string> keptValueIn(const std::string& text, const std::string& section,
                                       const std::string& key);
// The key such a value was kept under for any text (a course address or folder): the characters
// a settings file gives a meaning to ('=', '[', ';', '#', '%', spaces, controls) and those outside
// ASCII written as %XX.
std::string keptKeyFor(const std::string& text);

// The file's value, or nothing when the file or the value is not there.
std::optional<std::string> readKeptValue(const std::string& path, const std::string& section,
                                         const std::string& key);
} // namespace halcyra
