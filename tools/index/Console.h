#pragma once

#include <cstdio>
#include <string_view>

namespace halcyra {

// Writes UTF-8 text to standard output or standard error as it is. On Windows a console window
// is written in UTF-16, so that names in any language show as they are; a file or a pipe gets the
// UTF-8 bytes, as on Linux.
void writeText(std::FILE* stream, std::string_view utf8);

// Whether the stream is shown on a terminal (or a console window).
bool isTerminal(std::FILE* stream);

} // namespace halcyra
