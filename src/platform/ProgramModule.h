#pragma once

#include <string>

// Marks a module's function, looked up by its plain name.
#ifdef _WIN32
#define HALCYRA_MODULE_FUNCTION extern "C" __declspec(dllexport)
#else
#define HALCYRA_MODULE_FUNCTION extern "C" __attribute__((visibility("default")))
#endif

namespace halcyra {

// Parts of the program that bring large libraries with them (printing, serving a course folder,
// playing media) live in modules beside the executable and are loaded at their first use, so a
// start that never needs them never loads those libraries. Gives the named function of the module
// `moduleName` (its file named by moduleFileName) in the program folder, loading the module once;
// null with `error` set, naming the file or the function, when either is not there.
void* loadModuleFunction(const char* moduleName, const char* function, std::string& error);

template <typename Function>
Function* moduleFunction(const char* moduleName, const char* function, std::string& error) {
    return reinterpret_cast<Function*>(loadModuleFunction(moduleName, function, error));
}

} // namespace halcyra
