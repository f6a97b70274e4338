#pragma once

#include <string>
#include <string_view>

namespace halcyra {

// Unicode's normalization form C (NFC): letters composed where Unicode has them composed ("o"
// followed by a combining diaeresis is "ö"), marks in their canonical order. The data is a table
// generated from the Unicode data (tools/make_normalization.py), the same on every system.

// Whether a code point can make a text that holds it differ from its NFC: a combining mark, a
// letter NFC writes otherwise (the Ångström sign), the second part of a composition. A text
// without any such code point is NFC already.
bool mayChangeUnderNfc(char32_t codePoint);

// The text in NFC (UTF-8 in and out; a malformed sequence becomes U+FFFD).
std::string toNfc(std::string_view utf8);

} // namespace halcyra
