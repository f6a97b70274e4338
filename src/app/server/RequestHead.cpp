/*
 * Finds the bounds of a request head in raw bytes, brings its line ends to one form and makes
 * request text fit for a log line. The functions keep no state: whoever collects the bytes passes
 * headEnd the size it searched before. headEnd does not skip leading empty lines, which
 * emptyLinesBefore counts.
 */
#include "RequestHead.h"

#include <cstdio>

namespace halcyra {

// Bytes that are nothing but CR and LF count in full, so all of them can be dropped.
std::size_t emptyLinesBefore(std::string_view bytes) {
    const std::size_t first = bytes.find_first_not_of("\r\n");
    return first == std::string_view::npos ? bytes.size() : first;
}

// Steps back two bytes because an end may straddle the old boundary: with "\n\r" already searched,
// the closing "\n" comes only now. For "GET / HTTP/1.1\r\n\r\n" the LF at 15 is followed by CRLF,
// so the result is 18.
std::size_t headEnd(std::string_view bytes, std::size_t from) {
    // A line feed is known to end the head once the two bytes after it are seen.
    std::size_t at = from >= 2 ? from - 2 : 0;
    for (;;) {
        at = bytes.find('\n', at);
        if (at == std::string_view::npos)
            return at;
        const std::string_view next = bytes.substr(at + 1);
        if (next.starts_with('\n'))
            return at + 2;
        if (next.starts_with("\r\n"))
            return at + 3;
        ++at;
    }
}

std::string withCrlfLineEnds(std::string_view head) {
    std::string out;
    out.reserve(head.size() + 32);
    for (std::size_t i = 0; i < head.size(); ++i) {
        // An LF that already follows a CR is left alone, so applying this twice changes nothing
        // more. The test for i == 0 keeps head[i - 1] inside the text.
        if (head[i] == '\n' && (i == 0 || head[i - 1] != '\r'))
            out += '\r';
        out += head[i];
    }
    return out;
}

namespace {

// The length of the UTF-8 sequence at the start of `text`, 0 when there is none; C1 control
// characters (U+0080 to U+009F) count as none, since terminals obey them.
std::size_t utf8Sequence(std::string_view text) {
    // Needs `text` not to be empty, since byte 0 is read at once.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    // The smallest value each length may encode: E0 80 80 would give 0, below 0x800, and is
    // refused as overlong. For two bytes it is 0xA0, not 0x80, which shuts out the C1 characters.
    unsigned minimum = 0, value = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, minimum = 0xA0, value = lead & 0x1Fu;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, minimum = 0x800, value = lead & 0x0Fu;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, minimum = 0x10000, value = lead & 0x07u;
    if (length == 0 || text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u)
            return 0;
        value = value << 6 | (byte(i) & 0x3Fu);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return value < minimum || value > 0x10FFFF || surrogate ? 0 : length;
}

} // namespace

std::string escapedForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.front());
        std::size_t take = c >= 0x20 && c < 0x7F && c != '\\' ? 1 : 0;
        if (c >= 0x80)
            take = utf8Sequence(text);
        if (take > 0) {
            out.append(text.substr(0, take));
            text.remove_prefix(take);
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
        out += escaped;
        // Drops one byte only, even after a broken sequence, so what follows is judged afresh: E2
        // 82 41 comes out as \xE2\x82A.
        text.remove_prefix(1);
    }
    return out;
}

} // namespace halcyra
