#include "Environment.h"

#include <cstdlib>

#ifdef _WIN32
#include "windows/Wide.h"

#include <windows.h>
#endif

namespace halcyra {

#ifdef _WIN32
// The variables as the system keeps them, in UTF-16, so that a folder named in any language
// reaches the program as UTF-8 (the C library's copy is in the legacy code page).
std::string SystemEnvironment::get(const std::string& name) const {
    const std::wstring wideName = widen(name);
    std::wstring value(GetEnvironmentVariableW(wideName.c_str(), nullptr, 0), L'\0');
    if (value.empty())
        return {};
    value.resize(
        GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size())));
    return narrow(value);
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
