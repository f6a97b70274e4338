#include "Settings.h"

#include <filesystem>
#include <fstream>

namespace halcyra {

std::string trimmedSettingText(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

SettingsLine readSettingsLine(const std::string& line) {
    SettingsLine read;
    read.text = trimmedSettingText(line);
    if (read.text.empty() || read.text[0] == '#' || read.text[0] == ';')
        return read;
    if (read.text[0] == '[') {
        read.kind = SettingsLine::Kind::Section;
        return read;
    }
    const auto equals = read.text.find('=');
    if (equals == std::string::npos)
        return read;
    read.kind = SettingsLine::Kind::Entry;
    read.key = trimmedSettingText(read.text.substr(0, equals));
    read.value = trimmedSettingText(read.text.substr(equals + 1));
    return read;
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
        break;
    }
    return "Calculator";
}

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

std::map<std::string, std::string> parseSettingsFile(std::istream& in) {
    std::map<std::string, std::string> values;
    bool inViewer = false;
    for (std::string line; std::getline(in, line);) {
        const SettingsLine read = readSettingsLine(line);
        if (read.kind == SettingsLine::Kind::Section)
            inViewer = read.opens("Viewer");
        if (!inViewer || read.kind != SettingsLine::Kind::Entry)
            continue;
        for (Setting s : {Setting::Course, Setting::Programs, Setting::Data, Setting::Calculator})
            if (read.key == settingKey(s))
                values[read.key] = read.value;
    }
    return values;
}

std::vector<SettingsFile> readSettingsFiles(const std::vector<std::string>& paths) {
    std::vector<SettingsFile> files;
    for (const std::string& path : paths) {
        // The path is UTF-8, whatever the system's own code page.
        std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())));
        if (in.is_open())
            files.push_back({path, parseSettingsFile(in)});
    }
    return files;
}

Settings::Settings(const Environment& env, std::vector<SettingsFile> files)
    : env_(env), files_(std::move(files)) {}

SettingValue Settings::get(Setting s) const {
    for (const std::string& variable : settingVariables(s))
        if (auto v = env_.get(variable); !v.empty())
            return {v, "the environment variable " + variable};
    for (const SettingsFile& file : files_)
        if (auto it = file.values.find(settingKey(s));
            it != file.values.end() && !it->second.empty())
            return {it->second, "the settings file " + file.path};
    return {};
}

} // namespace halcyra
