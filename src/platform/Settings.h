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
// settings file /etc/xdg/halcyra/viewer.conf, line 2"; both empty when it is unset.
struct SettingValue {
    std::string value;
    std::string source;
    bool isSet() const { return !value.empty(); }
};

// A line of a settings file that the program cannot take, where it stands and why.
struct UnreadableSettingsLine {
    std::string path;
    int number = 0;   // counted from 1
    std::string text; // the line without the spaces around it
    std::string reason;
    // One sentence for the log and the pages: the file, the line's number and text, why.
    std::string describe() const;
};

// One settings file: INI text with the keys in the section [Viewer]; lines starting with '#' or
// ';' are comments; spaces around keys and values are dropped; a byte order mark is passed over.
// Section and key names are read without regard to case, as the system's own reader of such files
// does on Windows (where an administrator may write "[viewer]" or "course="). Keys of other
// sections are passed over; a line that is none of these, and a key the section [Viewer] does not
// know, is kept as unreadable.
struct SettingsFile {
    std::string path;
    std::map<std::string, std::string> values; // by the settings' own keys ("Course")
    std::map<std::string, int> lines = {};     // the line each value was read from, from 1
    std::vector<UnreadableSettingsLine> unreadable = {};
};
SettingsFile parseSettingsFile(std::istream& in, const std::string& path);
// A settings file's key or value without the spaces, tabs and carriage returns around it.
std::string trimmedSettingText(const std::string& s);
// Whether two section or key names are the same, letter case aside.
bool sameSettingName(const std::string& a, const std::string& b);

// One line of a settings file, as every reader of the files takes it: a section's header, a
// "key = value" entry, a blank line or a comment, or a line that is none of these (a header without
// its ']', text without '=', an entry without a key), with why.
struct SettingsLine {
    enum class Kind { Section, Entry, Other, Unreadable };
    Kind kind = Kind::Other;
    std::string text; // the whole line without the spaces around it
    std::string name; // a section's, without its brackets
    std::string key;  // an entry's
    std::string value;
    std::string reason; // an unreadable line's
    bool opens(const std::string& section) const {
        return kind == Kind::Section && sameSettingName(name, section);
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
    // The lines of the files read that the program could not take, in the order read.
    std::vector<UnreadableSettingsLine> unreadableLines() const;

private:
    const Environment& env_;
    std::vector<SettingsFile> files_;
};

} // namespace halcyra
