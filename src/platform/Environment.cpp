#include "Environment.h"

#include <cstdlib>

#ifdef _WIN32
#include "TextCodec.h"

#include <windows.h>
#endif

namespace halcyra {

#ifdef _WIN32
// The variables as the system keeps them, in UTF-16, so that a folder named in any language
// reaches the program as UTF-8 (the C library's copy is in the legacy code page).
std::string SystemEnvironment::get(const std::string& name) const {
    const std::u16string wideName = utf8ToUtf16(name);
    const auto* n = reinterpret_cast<const wchar_t*>(wideName.c_str());
    std::u16string value(GetEnvironmentVariableW(n, nullptr, 0), u'\0');
    if (value.empty())
        return {};
    value.resize(GetEnvironmentVariableW(n, reinterpret_cast<wchar_t*>(value.data()),
                                         static_cast<DWORD>(value.size())));
    return utf16ToUtf8(value);
}
#else
std::string SystemEnvironment::get(const std::string& name) const {
    const char* value = std::getenv(name.c_str());
    return value ? std::string(value) : std::string();
}
#endif

std::string MapEnvironment::get(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? std::string() : it->second;
}

} // namespace halcyra
