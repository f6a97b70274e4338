/*
 * Counts the characters of a UTF-8 text and tells whether it is blank.
 */
#include "NoteText.h"

namespace halcyra {

std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    // Continuation bytes (10xxxxxx) are skipped: "é", bytes C3 A9, counts once.
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

bool isBlankNote(std::string_view utf8) {
    return utf8.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

} // namespace halcyra
