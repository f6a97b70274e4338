#include "ProgramModule.h"

#include "PlatformNames.h"
#include "ProcessPaths.h"
#include "Wide.h"

#include <map>
#include <mutex>
#include <windows.h>

namespace halcyra {
namespace {

std::string systemMessage(DWORD code) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = text ? narrow(text) : "error " + std::to_string(code);
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    return message;
}

} // namespace

void* loadModuleFunction(const char* moduleName, const char* function, std::string& error) {
    static std::mutex mutex;
    static std::map<std::string, HMODULE> loaded;
    const std::lock_guard lock(mutex);
    HMODULE& module = loaded[moduleName];
    const std::string fileName = moduleFileName(moduleName);
    if (!module) {
        const std::string path = pathIn(currentProgramDir(), {fileName});
        // By its whole path, with the module's own folder searched for what it needs: never a
        // module of that name elsewhere on the search path.
        module = LoadLibraryExW(widen(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (!module) {
            error = path + ": " + systemMessage(GetLastError());
            return nullptr;
        }
    }
    void* found = reinterpret_cast<void*>(GetProcAddress(module, function));
    if (!found)
        error = fileName + ": no " + function;
    return found;
}

} // namespace halcyra
