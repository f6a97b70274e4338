/*
 * Writes UTF-8 text to a C stream and tells whether the stream is a terminal. On Windows a console
 * gets the text as wide characters, so its code page does not matter, while files and pipes get
 * the bytes as they are.
 */
#include "Console.h"

#ifdef _WIN32
#include "windows/Wide.h"

#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace halcyra {

#ifdef _WIN32
namespace {

// The console behind the stream, or nothing when it leads to a file or a pipe.
HANDLE consoleOf(std::FILE* stream) {
    // GetConsoleMode succeeds only on console handles, so its success is the test; the mode itself
    // is not used.
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

} // namespace

void writeText(std::FILE* stream, std::string_view utf8) {
    if (const HANDLE console = consoleOf(stream)) {
        // WriteConsoleW bypasses the stream's buffer, so text already waiting there must go out
        // first to keep the order.
        std::fflush(stream);
        const std::wstring wide = widen(utf8);
        DWORD written;
        WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    std::fflush(stream);
}

bool isTerminal(std::FILE* stream) {
    return consoleOf(stream) != nullptr;
}
#else
void writeText(std::FILE* stream, std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    std::fflush(stream);
}

bool isTerminal(std::FILE* stream) {
    return ::isatty(::fileno(stream)) != 0;
}
#endif

} // namespace halcyra
