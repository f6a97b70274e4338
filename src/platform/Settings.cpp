#include "Settings.h"

#include "AsciiText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace halcyra {
namespace {

constexpr Setting kAllSettings[] = {Setting::Course, Setting::Programs, Setting::Data,
                                    Setting::Calculator};

// The byte order mark an editor on Windows may put before the first line.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

} // namespace

std::string trimmedSettingText(const std::string& s) {
    // std::getline splits at the newline only, so a file with CRLF line ends leaves a carriage
    // return on each line for this to remove.
    return std::string(trimmed(s, " \t\r"));
}

bool sameSettingName(const std::string& a, const std::string& b) {
    return equalsIgnoringAsciiCase(a, b);
}

SettingsLine readSettingsLine(const std::string& line) {
    // The kind starts as Other, which is what blank lines and comments return with.
    SettingsLine read;
    read.text = trimmedSettingText(line);
    if (read.text.empty() || read.text[0] == '#' || read.text[0] == ';')
        return read;
    if (read.text[0] == '[') {
        // A header needs at least one character between its brackets, so "[]" is refused; "[ ]"
        // passes and gets an empty name, which opens no known section.
        if (read.text.back() != ']' || read.text.size() < 3) {
            read.kind = SettingsLine::Kind::Unreadable;
            read.reason = "a section's header is its name between [ and ]";
            return read;
        }
        read.kind = SettingsLine::Kind::Section;
        read.name = trimmedSettingText(read.text.substr(1, read.text.size() - 2));
        return read;
    }
    const auto equals = read.text.find('=');
    if (equals == std::string::npos) {
        read.kind = SettingsLine::Kind::Unreadable;
        read.reason = "a line is a [section], a key=value entry or a comment starting with # or ;";
        return read;
    }
    read.key = trimmedSettingText(read.text.substr(0, equals));
    read.value = trimmedSettingText(read.text.substr(equals + 1));
    // Only the key is required: "Data=" is a valid entry with an empty value, which
    // Settings::get() later treats as unset.
    if (read.key.empty()) {
        read.kind = SettingsLine::Kind::Unreadable;
        read.reason = "the entry has no key before its =";
        return read;
    }
    read.kind = SettingsLine::Kind::Entry;
    return read;
}

std::string UnreadableSettingsLine::describe() const {
    return "The settings file " + path + ", line " + std::to_string(number) + " (\"" + text +
           "\"), cannot be read: " + reason + ".";
}

const char* settingKey(Setting s) {
    switch (s) {
    case Setting::Course:
        return "Course";
    case Setting::Programs:
        return "Programs";
    case Setting::Data:
        return "Data";
    case Setting::Calculator:
        // The last case leaves the switch so that the return after it also serves as the
        // function's final return.
        break;
    }
    return "Calculator";
}

// The program's own variable comes first in each list, so it overrides the system-wide ones that
// follow it.
std::vector<std::string> settingVariables(Setting s) {
    switch (s) {
    case Setting::Course:
        return {"HALCYRA_COURSE"};
    case Setting::Programs:
        return {"HALCYRA_PROGRAMS", "ProgramFiles(x86)", "ProgramFiles"};
    case Setting::Data:
        return {"HALCYRA_DATA", "APPDATA"};
    case Setting::Calculator:
        break;
    }
    return {"HALCYRA_CALCULATOR"};
}

SettingsFile parseSettingsFile(std::istream& in, const std::string& path) {
    SettingsFile file{path, {}};
    enum class In { NoSection, Viewer, Other } section = In::NoSection;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        if (++number == 1 && line.starts_with(kUtf8Mark))
            line.erase(0, kUtf8Mark.size());
        const SettingsLine read = readSettingsLine(line);
        const auto unreadable = [&](const std::string& reason) {
            file.unreadable.push_back({path, number, read.text, reason});
        };
        switch (read.kind) {
        case SettingsLine::Kind::Other:
            break;
        case SettingsLine::Kind::Unreadable:
            unreadable(read.reason);
            // The entries after a header that cannot be read belong to no section the program
            // knows.
            section = read.text[0] == '[' ? In::Other : section;
            break;
        case SettingsLine::Kind::Section:
            section = read.opens("Viewer") ? In::Viewer : In::Other;
            break;
        case SettingsLine::Kind::Entry:
            if (section == In::NoSection) {
                unreadable("the entry stands before any section; the settings belong in [Viewer]");
                break;
            }
            if (section != In::Viewer)
                break;
            const auto known = std::ranges::find_if(
                kAllSettings, [&](Setting s) { return sameSettingName(read.key, settingKey(s)); });
            if (known == std::end(kAllSettings))
                unreadable("[Viewer] has no setting " + read.key +
                           " (its settings are Course, Programs, Data and Calculator)");
            else {
                file.values[settingKey(*known)] = read.value;
                file.lines[settingKey(*known)] = number;
            }
            break;
        }
    }
    return file;
}

std::vector<SettingsFile> readSettingsFiles(const std::vector<std::string>& paths) {
    std::vector<SettingsFile> files;
    for (const std::string& path : paths) {
        // The path is UTF-8, whatever the system's own code page.
        std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())));
        // A path that cannot be opened is skipped without an error, so missing files are normal
        // and the result may be shorter than the list of paths.
        if (in.is_open())
            files.push_back(parseSettingsFile(in, path));
    }
    return files;
}

// The environment is held by reference and must outlive this object; the files are moved in and
// owned.
Settings::Settings(const Environment& env, std::vector<SettingsFile> files)
    : env_(env), files_(std::move(files)) {}

SettingValue Settings::get(Setting s) const {
    for (const std::string& variable : settingVariables(s))
        if (auto v = env_.get(variable); !v.empty())
            return {v, "the environment variable " + variable};
    for (const SettingsFile& file : files_)
        if (auto it = file.values.find(settingKey(s));
            it != file.values.end() && !it->second.empty())
            return {it->second, "the settings file " + file.path + ", line " +
                                    std::to_string(file.lines.at(it->first))};
    return {};
}

std::vector<UnreadableSettingsLine> Settings::unreadableLines() const {
    std::vector<UnreadableSettingsLine> lines;
    for (const SettingsFile& file : files_)
        lines.insert(lines.end(), file.unreadable.begin(), file.unreadable.end());
    return lines;
}

} // namespace halcyra
