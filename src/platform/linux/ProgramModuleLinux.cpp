/*
 * Loads modules from the program's own folder at their first use and finds functions in them by
 * name. One lock covers the table of handles, which stay open from then on.
 */
#include "ProgramModule.h"

#include "PlatformNames.h"
#include "ProcessPaths.h"

#include <dlfcn.h>
#include <map>
#include <mutex>

namespace halcyra {

void* loadModuleFunction(const char* moduleName, const char* function, std::string& error) {
    static std::mutex mutex;
    static std::map<std::string, void*> loaded;
    const std::lock_guard lock(mutex);
    // A failed load leaves null in the table, so the next call for this module tries again.
    void*& handle = loaded[moduleName];
    const std::string fileName = moduleFileName(moduleName);
    if (!handle) {
        const std::string path = pathIn(currentProgramDir(), {fileName});
        // Now-binding: a module missing a library fails here, not at some later call.
        handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = ::dlerror();
            error = why ? why : path + ": cannot be loaded";
            return nullptr;
        }
    }
    ::dlerror();
    // The dlerror call before this drops any older message, so the one read below belongs to this
    // lookup.
    void* found = ::dlsym(handle, function);
    if (!found) {
        const char* why = ::dlerror();
        error = why ? why : fileName + ": no " + function;
    }
    return found;
}

} // namespace halcyra
