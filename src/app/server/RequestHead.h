#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace halcyra {

// How a request head is told apart from the bytes a connection brings: the server reads heads
// alone (bodies are never read), as clients send them, with CRLF line ends or bare LF ones.

// How many bytes at the start are the empty lines HTTP allows before a request (CR and LF).
std::size_t emptyLinesBefore(std::string_view bytes);

// Where the head at the start of `bytes` ends: the index just past its empty line, or npos while
// that line has not arrived. `from` is where to look again after more bytes came (the size looked
// at before), so that a head arriving a byte at a time is not searched from its start each time.
std::size_t headEnd(std::string_view bytes, std::size_t from = 0);

// The head with every bare LF made a CRLF, as the HTTP parser reads it.
std::string withCrlfLineEnds(std::string_view head);

// What the server makes of the HTTP version in a request line (the head's first line, CRLF line
// ends): 1.0 and 1.1 as they are, any other minor version of 1 served as 1.1 (the head is rewritten
// so), another major version not supported (505). A version not in HTTP's form is left to the
// parser, which refuses it (400).
enum class RequestVersion { Served, Unsupported };
RequestVersion takeRequestVersion(std::string& head);

// A request's text as a log line shows it: control characters (C0, DEL and C1), bytes that are not
// UTF-8 and the backslash written as \xHH, so that a request can neither forge a line nor reach
// the terminal that shows the log.
std::string escapedForLog(std::string_view text);

} // namespace halcyra
