/*
 * Finds out which encoding a page is in and turns its bytes into UTF-8. pageEncodingOf looks for a
 * byte order mark, then for a declaration in the page's head, then at the bytes themselves;
 * decodePage takes its result, drops the mark and converts. Between the two, the PageEncoding
 * value carries all that was learned, including a declared name that is not in the tables here, so
 * it must be used with the same bytes it was made from.
 */
#include "PageEncoding.h"

#include "HtmlTags.h"
#include "TextCodec.h"

#include <algorithm>

namespace halcyra {
namespace {

using namespace html;

// The names browsers know each encoding by.
constexpr std::string_view kUtf8Labels[] = {
    "unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "utf-8", "utf8", "x-unicode20utf8",
    // a page cannot declare UTF-16 for itself: such a page is UTF-8
    "csunicode", "iso-10646-ucs-2", "ucs-2", "unicode", "unicodefeff", "utf-16", "utf-16le",
    "utf-16be", "unicodefffe"};
// As in browsers, ASCII and ISO-8859-1 are read as Windows-1252, which differs from ISO-8859-1
// only in 0x80 to 0x9F.
constexpr std::string_view kWindows1252Labels[] = {
    "ansi_x3.4-1968", "ascii",           "cp1252",     "cp819",     "csisolatin1",
    "ibm819",         "iso-8859-1",      "iso-ir-100", "iso8859-1", "iso88591",
    "iso_8859-1",     "iso_8859-1:1987", "l1",         "latin1",    "us-ascii",
    "windows-1252",   "x-cp1252"};
constexpr std::string_view kIso8859_15Labels[] = {"csisolatin9", "iso-8859-15", "iso8859-15",
                                                  "iso885915",   "iso_8859-15", "l9"};

// An exact comparison, so the label must come trimmed and in lower case, as declaredCharset
// returns it.
template <std::size_t N> bool isLabel(const std::string_view (&labels)[N], std::string_view l) {
    return std::find(std::begin(labels), std::end(labels), l) != std::end(labels);
}

// ISO-8859-15 is ISO-8859-1 (bytes as code points, 0x80 to 0x9F the C1 controls) but for eight
// letters and signs.
char32_t iso8859_15CodePoint(unsigned char byte) {
    switch (byte) {
    case 0xA4:
        return 0x20AC; // €
    case 0xA6:
        return 0x160; // Š
    case 0xA8:
        return 0x161; // š
    case 0xB4:
        return 0x17D; // Ž
    case 0xB8:
        return 0x17E; // ž
    case 0xBC:
        return 0x152; // Œ
    case 0xBD:
        return 0x153; // œ
    case 0xBE:
        return 0x178; // Ÿ
    default:
        return byte;
    }
}

// The charset a Content-Type value names ("text/html; charset=utf-8"), or nothing.
std::string charsetOfContentType(std::string_view value) {
    const std::string lower = lowered(value);
    // A "charset" with no '=' after it is passed over and the search goes on, so a later
    // "charset=utf-8" is still found.
    for (std::size_t at = lower.find("charset"); at != npos; at = lower.find("charset", at + 1)) {
        std::size_t i = at + 7;
        while (i < lower.size() && isMarkupSpace(lower[i]))
            ++i;
        if (i >= lower.size() || lower[i] != '=')
            continue;
        ++i;
        while (i < lower.size() && isMarkupSpace(lower[i]))
            ++i;
        if (i < lower.size() && (lower[i] == '"' || lower[i] == '\'')) {
            const std::size_t close = lower.find(lower[i], i + 1);
            // A quote that is not closed yields nothing rather than the rest of the value.
            return close == npos ? std::string() : lower.substr(i + 1, close - i - 1);
        }
        // An unquoted name ends at white space or ';', so "charset=utf-8; x" gives "utf-8".
        std::size_t end = i;
        while (end < lower.size() && !isMarkupSpace(lower[end]) && lower[end] != ';')
            ++end;
        return lower.substr(i, end - i);
    }
    return {};
}

// The encoding the page's head declares, lower-cased and trimmed, or nothing. The head is read up
// to the first thing that belongs to the body.
std::string declaredCharset(std::string_view h) {
    // Each round handles one piece of markup or one white space character and moves `i` past it.
    // Anything that cannot stand in a head ends the search with nothing, so a meta tag further
    // down the body has no effect.
    for (std::size_t i = 0; i < h.size();) {
        if (h[i] != '<') {
            if (!isMarkupSpace(h[i]))
                return {}; // text: the body has begun
            ++i;
            continue;
        }
        if (const std::size_t next = skipNonTag(h, i)) {
            i = next;
            continue;
        }
        // Used as 0 or 1 below to reach the first letter of the name: i + 1 in "<meta", i + 2 in
        // "</head".
        const bool endTag = i + 1 < h.size() && h[i + 1] == '/';
        if (i + 1 + endTag >= h.size() || !isAsciiLetter(h[i + 1 + endTag]))
            return {};
        const Tag tag = readTag(h, i);
        if (tag.next == npos)
            return {};
        // Moved on before the tag is looked at, so that each `continue` resumes after it.
        i = tag.next;
        if (tag.end) {
            // The search goes on after "</head>", so a meta tag between it and the body still
            // counts.
            if (tag.name == "head" || tag.name == "html")
                continue;
            return {};
        }
        if (tag.name == "meta") {
            // The charset attribute goes before a Content-Type. A meta tag that gives neither,
            // such as one for the viewport, just lets the loop go on.
            std::string label = tag.metaCharset;
            if (label.empty() && lowered(tag.metaHttpEquiv) == "content-type")
                label = charsetOfContentType(tag.metaContent);
            label = lowered(trimmedMarkupSpace(label));
            if (!label.empty())
                return label;
        } else if (tag.name == "script" || tag.name == "style" || tag.name == "title" ||
                   tag.name == "noscript") {
            // The content is skipped whole: the words of a title would otherwise pass for body
            // text, and a "<meta" written inside a script for a declaration.
            std::size_t contentEnd;
            i = endOfRawText(h, i, tag.name, &contentEnd);
        } else if (!isOneOf(tag.name, {"html", "head", "link", "base", "template"})) {
            return {};
        }
    }
    return {};
}

} // namespace

// The order is the precedence: a byte order mark overrides whatever the page declares, and the
// bytes are judged only when no known name was found.
PageEncoding pageEncodingOf(std::string_view bytes) {
    PageEncoding encoding;
    if (bytes.starts_with("\xef\xbb\xbf")) {
        encoding.bomLength = 3;
        return encoding;
    }
    if (bytes.starts_with("\xff\xfe") || bytes.starts_with("\xfe\xff")) {
        encoding.kind = bytes[0] == '\xff' ? PageEncoding::Utf16Le : PageEncoding::Utf16Be;
        encoding.bomLength = 2;
        return encoding;
    }
    const std::string label = declaredCharset(bytes);
    if (!label.empty()) {
        // A page declared as UTF-8 is taken at its word even if its bytes are not valid;
        // decodePage deals with those.
        if (isLabel(kUtf8Labels, label))
            return encoding;
        if (isLabel(kWindows1252Labels, label)) {
            encoding.kind = PageEncoding::Windows1252;
            return encoding;
        }
        if (isLabel(kIso8859_15Labels, label)) {
            encoding.kind = PageEncoding::Iso8859_15;
            return encoding;
        }
        // Kept for the caller to report; the encoding is then chosen as if nothing had been
        // declared.
        encoding.unknownDeclaration = label;
    }
    // Text in a single-byte encoding with accented letters is rarely valid UTF-8 by chance, so
    // failing that test points to Windows-1252. Pure ASCII passes as UTF-8 and reads the same in
    // both.
    encoding.kind = isValidUtf8(bytes) ? PageEncoding::Utf8 : PageEncoding::Windows1252;
    return encoding;
}

const char* encodingName(PageEncoding::Kind kind) {
    switch (kind) {
    case PageEncoding::Utf16Le:
        return "UTF-16LE";
    case PageEncoding::Utf16Be:
        return "UTF-16BE";
    case PageEncoding::Windows1252:
        return "Windows-1252";
    case PageEncoding::Iso8859_15:
        return "ISO-8859-15";
    case PageEncoding::Utf8:
        break;
    }
    return "UTF-8";
}

// The result is without the byte order mark, which would otherwise stand as a character before the
// page's first tag.
std::string decodePage(std::string_view bytes, const PageEncoding& encoding) {
    bytes.remove_prefix(std::min(encoding.bomLength, bytes.size()));
    switch (encoding.kind) {
    case PageEncoding::Windows1252:
        return cp1252ToUtf8(bytes);
    case PageEncoding::Iso8859_15: {
        std::string out;
        out.reserve(bytes.size());
        for (char c : bytes)
            appendUtf8(out, iso8859_15CodePoint(static_cast<unsigned char>(c)));
        return out;
    }
    case PageEncoding::Utf16Le:
    case PageEncoding::Utf16Be: {
        std::u16string units;
        units.reserve(bytes.size() / 2 + 1);
        const bool little = encoding.kind == PageEncoding::Utf16Le;
        // Takes whole pairs only. The bytes 41 00 give 0x0041, 'A', in little-endian order, and 00
        // 41 gives the same in big-endian order.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto a = static_cast<unsigned char>(bytes[i]);
            const auto b = static_cast<unsigned char>(bytes[i + 1]);
            units += static_cast<char16_t>(little ? a | (b << 8) : (a << 8) | b);
        }
        std::string out = utf16ToUtf8(units);
        // A lone last byte cannot form a unit; it is shown as a replacement character instead of
        // being dropped silently.
        if (bytes.size() % 2)
            appendUtf8(out, kReplacementCharacter);
        return out;
    }
    case PageEncoding::Utf8:
        break;
    }
    // Valid text, the usual case, is copied in one go; the loop below is for damaged pages and
    // goes one decoded character at a time.
    if (isValidUtf8(bytes))
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    // `length` has no initial value: decodeUtf8At sets it in the body before the step `i +=
    // length` reads it.
    for (std::size_t i = 0, length; i < bytes.size(); i += length)
        appendUtf8(out, decodeUtf8At(bytes, i, &length));
    return out;
}

} // namespace halcyra
