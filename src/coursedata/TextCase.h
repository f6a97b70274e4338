#pragma once

#include <string>
#include <string_view>

namespace halcyra {

// Upper case for the comparisons of the search, the index and the history: ASCII and the letters
// of the Windows-1252 code page. Each letter keeps its UTF-8 length, so prefixes and positions in
// bytes stay prefixes and positions in characters.
std::string upperCased(std::string_view utf8);

// The text without leading and trailing spaces (only spaces, as the classic trim does).
std::string_view trimSpaces(std::string_view text);

} // namespace halcyra
