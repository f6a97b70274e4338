#pragma once

#include "Environment.h"

#include <istream>
#include <map>
#include <string>
#include <vector>

namespace halcyra {

// The settings of the program. Each is read from the environment (its variables in order: the
// first one set wins), else from the settings files (the first file that holds it), else it is
// unset and the program takes its default.
enum class Setting {
    Course,     // the course: an address ending in /zr_cbt/zr/, or a folder holding zr_cbt/zr/
    Programs,   // the folder the companion simulators are installed under
    Data,       // the folder the per-user data folder lies in
    Calculator, // the calculator the Calc button starts
};

// Its key in a settings file ("Course", ...).
const char* settingKey(Setting s);
// The environment variables that set it, in the order they are asked.
std::vector<std::string> settingVariables(Setting s);

// A setting's value and where it was read: "the environment variable HALCYRA_COURSE", "the
// settings file /etc/xdg/halcyra/viewer.conf"; both empty when it is unset.
struct SettingValue {
    std::string value;
    std::string source;
    bool isSet() const { return !value.empty(); }
};

// One settings file: INI text with the keys in the section [Viewer]; lines starting with '#' or
// ';' are comments; spaces around keys and values are dropped. Keys of other sections, and
// unknown keys, are passed over.
struct SettingsFile {
    std::string path;
    std::map<std::string, std::string> values;
};
std::map<std::string, std::string> parseSettingsFile(std::istream& in);
// A settings file's key or value without the spaces, tabs and carriage returns around it.
std::string trimmedSettingText(const std::string& s);

// One line of a settings file, as every reader of the files takes it: a section's header, a
// "key = value" entry, or anything else (a blank line, a comment, text without '=').
struct SettingsLine {
    enum class Kind { Section, Entry, Other };
    Kind kind = Kind::Other;
    std::string text; // the whole line without the spaces around it
    std::string key;  // an entry's
    std::string value;
    bool opens(const std::string& section) const {
        return kind == Kind::Section && text == "[" + section + "]";
    }
};
SettingsLine readSettingsLine(const std::string& line);

// The settings files are looked for where settingsFilePaths (PlatformNames.h) says, the first that
// holds a setting winning: the user's configuration folder, then the system's (on Linux
// $XDG_CONFIG_HOME, else ~/.config, then each folder of $XDG_CONFIG_DIRS, else /etc/xdg; each +
// "/halcyra/viewer.conf").
// The files of those paths that can be read.
std::vector<SettingsFile> readSettingsFiles(const std::vector<std::string>& paths);

class Settings {
public:
    Settings(const Environment& env, std::vector<SettingsFile> files);
    SettingValue get(Setting s) const;

private:
    const Environment& env_;
    std::vector<SettingsFile> files_;
};

} // namespace halcyra
