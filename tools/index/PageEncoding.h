#pragma once

#include <string>
#include <string_view>

namespace halcyra {

// How a page's bytes are read: a byte order mark first (UTF-8, UTF-16LE, UTF-16BE), then the
// page's own declaration (<meta charset>, or <meta http-equiv="Content-Type" content="...;
// charset=...">, looked for in the head), and only without either by its bytes: UTF-8 when they
// all are valid UTF-8, else Windows-1252. A declared encoding holds however the bytes look: a
// sequence that does not decode becomes U+FFFD. The declarations understood are UTF-8,
// Windows-1252 and ISO-8859-15 under their usual names (ISO-8859-1, ASCII and Latin-1 mean
// Windows-1252, as browsers read them); another name is reported in `unknownDeclaration` and the
// page is read by its bytes.
struct PageEncoding {
    enum Kind { Utf8, Utf16Le, Utf16Be, Windows1252, Iso8859_15 } kind = Utf8;
    std::size_t bomLength = 0;
    std::string unknownDeclaration;
};
PageEncoding pageEncodingOf(std::string_view bytes);
// The page's text as UTF-8, in the encoding given.
std::string decodePage(std::string_view bytes, const PageEncoding& encoding);
// The encoding's name as an author would write it ("ISO-8859-15").
const char* encodingName(PageEncoding::Kind kind);

} // namespace halcyra
