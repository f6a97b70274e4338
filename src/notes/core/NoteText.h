#pragma once

#include <cstddef>
#include <string_view>

namespace halcyra {

// A note holds at most this many characters.
inline constexpr std::size_t kNoteCharacterLimit = 10000;

// The characters of a UTF-8 text as a reader counts them: one for each Unicode character, whatever
// its script and however many bytes it takes.
std::size_t characterCount(std::string_view utf8);

// A note of nothing but spaces, tabs and line ends is no note: keeping it removes the note.
bool isBlankNote(std::string_view utf8);

} // namespace halcyra
