#include "KeptValues.h"

#include "Settings.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace halcyra {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The whole file, or nothing when it cannot be read.
std::optional<std::string> fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::optional<std::string> keptValueIn(const std::string& text, const std::string& section,
                                       const std::string& key) {
    bool inSection = false;
    for (const std::string& line : linesOf(text)) {
        const SettingsLine read = readSettingsLine(line);
        if (read.kind == SettingsLine::Kind::Section)
            inSection = read.opens(section);
        else if (inSection && read.kind == SettingsLine::Kind::Entry && read.key == key)
            return read.value;
    }
    return std::nullopt;
}

std::string withKeptValue(const std::string& text, const std::string& section,
                          const std::string& key, const std::string& value) {
    std::vector<std::string> lines = linesOf(text);
    const std::string entry = key + "=" + value;
    const std::string header = "[" + section + "]";
    std::optional<std::size_t> sectionAt;
    std::size_t sectionEnd = lines.size();
    bool replaced = false;
    for (std::size_t i = 0; i < lines.size() && !replaced; ++i) {
        const SettingsLine read = readSettingsLine(lines[i]);
        if (read.kind == SettingsLine::Kind::Section) {
            if (sectionAt && sectionEnd == lines.size())
                sectionEnd = i;
            if (!sectionAt && read.opens(section))
                sectionAt = i;
        } else if (sectionAt && sectionEnd == lines.size() && read.key == key) {
            lines[i] = entry;
            replaced = true;
        }
    }
    if (!replaced && !sectionAt) {
        if (!lines.empty() && !trimmedSettingText(lines.back()).empty())
            lines.emplace_back();
        lines.push_back(header);
        lines.push_back(entry);
    } else if (!replaced) {
        // After the section's last line that is not blank.
        std::size_t at = sectionEnd;
        while (at > *sectionAt + 1 && trimmedSettingText(lines[at - 1]).empty())
            --at;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
    }
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

std::string keptKeyFor(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string key;
    for (unsigned char c : text) {
        if (c <= ' ' || c >= 0x7f || c == '=' || c == '[' || c == ']' || c == ';' || c == '#' ||
            c == '%') {
            key += '%';
            key += hex[c >> 4];
            key += hex[c & 0xf];
        } else {
            key += static_cast<char>(c);
        }
    }
    return key;
}

std::optional<std::string> readKeptValue(const std::string& path, const std::string& section,
                                         const std::string& key) {
    const auto text = fileText(path);
    return text ? keptValueIn(*text, section, key) : std::nullopt;
}

bool writeKeptValue(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value) {
    const std::string text = fileText(path).value_or(std::string());
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Written beside and renamed over: a crash mid-write never leaves half a settings file.
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << withKeptValue(text, section, key, value);
        if (!out.flush())
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

} // namespace halcyra
