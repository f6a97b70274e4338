#pragma once

#include "TextCodec.h"

#include <string>
#include <string_view>

namespace halcyra {

// The program's texts are UTF-8; the system's wide texts are UTF-16 (wchar_t on Windows), both
// ways through the one conversion of TextCodec.h.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "wide texts are UTF-16 on Windows");

inline std::wstring widen(std::string_view utf8) {
    const std::u16string units = utf8ToUtf16(utf8);
    return std::wstring(units.begin(), units.end());
}

inline std::string narrow(std::wstring_view wide) {
    return utf16ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

} // namespace halcyra
