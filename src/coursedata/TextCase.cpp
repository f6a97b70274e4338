#include "TextCase.h"

#include "TextCodec.h"

namespace halcyra {

std::string upperCased(std::string_view utf8) {
    std::string out(utf8);
    bool ascii = true;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 0x20);
    }
    if (ascii)
        return out;
    out.clear();
    for (char32_t cp : utf8ToCodePoints(utf8)) {
        if (cp >= 'a' && cp <= 'z')
            cp -= 0x20;
        else if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)
            cp -= 0x20;
        else if (cp == 0xFF)
            cp = 0x178;
        else if (cp == 0x161 || cp == 0x153 || cp == 0x17E)
            cp -= 1;
        appendUtf8(out, cp);
    }
    return out;
}

std::string_view trimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace halcyra
