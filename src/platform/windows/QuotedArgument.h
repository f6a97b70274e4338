#pragma once

#include <string>

namespace halcyra {

// One argument of a command line, quoted as the C runtime and CommandLineToArgvW read it back:
// backslashes doubled before a quotation mark and at the end.
inline std::wstring quotedArgument(const std::wstring& argument) {
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

} // namespace halcyra
