#pragma once

#include <string>
#include <string_view>

namespace halcyra {

// The letters of the Windows-1252 code page, the only ones the data files can hold: ASCII's,
// ª µ º, À to ÿ less × and ÷, and Œ œ Š š Ž ž Ÿ ƒ.
bool isCodePageLetter(char32_t codePoint);
// A letter of the code page in lower or upper case (ÿ and Ÿ are a pair; ß, µ, ª, º and ƒ have no
// other case); any other code point as it is.
char32_t lowerLetter(char32_t codePoint);
char32_t upperLetter(char32_t codePoint);

// Upper case for the comparisons of the search, the index and the history: ASCII and the letters
// of the Windows-1252 code page. Each letter keeps its UTF-8 length, so prefixes and positions in
// bytes stay prefixes and positions in characters.
std::string upperCased(std::string_view utf8);

// The text without leading and trailing spaces (only spaces, as the classic trim does).
std::string_view trimSpaces(std::string_view text);

} // namespace halcyra
