#pragma once

#include <optional>
#include <string>

namespace halcyra {

// What the program keeps for the user between sessions (each course's zoom) lives in the user's
// own settings file (the first of settingsFilePaths), in sections of its own beside [Viewer]. The
// file is edited, never rewritten: comments and every other line stay as they were.

// Where the zoom of a course is kept: the user's settings file and the course as its setting
// names it (an address, or a folder whose served address changes from run to run). No path: the
// zoom is not kept.
struct KeptZoom {
    std::string settingsPath;
    std::string course;
};

// The value of `key` in `section` of a settings file's text.
std::optional<std::string> keptValueIn(const std::string& text, const std::string& section,
                                       const std::string& key);
// The text with `key` in `section` set to `value`: its line replaced where it is, else added at
// the end of the section, else the section added at the end of the text.
std::string withKeptValue(const std::string& text, const std::string& section,
                          const std::string& key, const std::string& value);
// A key for any text (a course address or folder): the characters a settings file gives a meaning
// to ('=', '[', ';', '#', '%', spaces, controls) and those outside ASCII written as %XX.
std::string keptKeyFor(const std::string& text);

// The file's value, or nothing when the file or the value is not there.
std::optional<std::string> readKeptValue(const std::string& path, const std::string& section,
                                         const std::string& key);
// Sets the value in the file, making the file and its folder when they are not there; false when
// it could not be written.
bool writeKeptValue(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value);

} // namespace halcyra
