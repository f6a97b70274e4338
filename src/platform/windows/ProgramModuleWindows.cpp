#include "ProgramModule.h"

#include "PlatformNames.h"
#include "ProcessPaths.h"
#include "SystemMessage.h"
#include "Wide.h"

#include <map>
#include <mutex>
#include <windows.h>

namespace halcyra {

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
            error = path + ": " + narrow(systemMessage(GetLastError()));
            return nullptr;
        }
    }
    void* found = reinterpret_cast<void*>(GetProcAddress(module, function));
    if (!found)
        error = fileName + ": no " + function;
    return found;
}

} // namespace halcyra
