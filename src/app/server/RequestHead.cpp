#include "RequestHead.h"

#include "TextCodec.h"

#include <algorithm>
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
    bool bare = false;
    for (std::size_t at = head.find('\n'); at != std::string_view::npos && !bare;
         at = head.find('\n', at + 1))
        bare = at == 0 || head[at - 1] != '\r';
    if (!bare)
        return std::string(head); // as nearly every client sends it
    std::string out;
    out.reserve(head.size() + 32);
    for (std::size_t i = 0; i < head.size(); ++i) {
        if (head[i] == '\n' && (i == 0 || head[i - 1] != '\r'))
            out += '\r';
        out += head[i];
    }
    return out;
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the well-formed UTF-8 sequence at `at`, by the platform's one decoder; 0 for
// bytes that begin none, and for C1 control characters (U+0080 to U+009F), which terminals obey.
std::size_t printableUtf8At(std::string_view text, std::size_t at) {
    std::size_t length = 0;
    const char32_t c = decodeUtf8At(text, at, &length);
    const bool replaced =
        c == kReplacementCharacter && text.compare(at, length, "\xEF\xBF\xBD") != 0;
    return replaced || (c >= 0x80 && c <= 0x9F) ? 0 : length;
}

} // namespace

RequestVersion takeRequestVersion(std::string& head) {
    const std::size_t lineEnd = std::min(head.find("\r\n"), head.size());
    const std::size_t space = head.rfind(' ', lineEnd);
    if (space == std::string::npos || lineEnd - space != 9)
        return RequestVersion::Served;
    const std::string_view version = std::string_view(head).substr(space + 1, 8);
    if (!version.starts_with("HTTP/") || !isDigit(version[5]) || version[6] != '.' ||
        !isDigit(version[7]))
        return RequestVersion::Served; // not HTTP's form: the parser's to refuse
    if (version[5] != '1')
        return RequestVersion::Unsupported;
    if (version[7] > '1')
        head[space + 8] = '1';
    return RequestVersion::Served;
}

std::string escapedForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.front());
        std::size_t take = c >= 0x20 && c < 0x7F && c != '\\' ? 1 : 0;
        if (c >= 0x80)
            take = printableUtf8At(text, 0);
        if (take > 0) {
            out.append(text.substr(0, take));
            text.remove_prefix(take);
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
        out += escaped;
        text.remove_prefix(1);
    }
    return out;
}

} // namespace halcyra
