/*
 * Reads single values out of a settings file. The file is loaded whole and split into lines, and
 * readSettingsLine classifies each one while a flag tracks whether the wanted section is open.
 * Keys are compared exactly, so one made from free text has to go through keptKeyFor before the
 * lookup.
 */
#include "KeptValues.h"

#include "Settings.h"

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
    // Entries before the first section header are passed over. A section that appears twice is
    // searched both times, and the first matching entry wins.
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

std::string keptKeyFor(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string key;
    // Unsigned, so that bytes from 0x80 up stay positive and both halves index hex within 0 to 15.
    // A space (0x20) becomes "%20"; '%' is escaped too, so that different texts cannot share a
    // key.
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

} // namespace halcyra
