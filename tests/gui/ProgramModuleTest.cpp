#include "ProgramModule.h"
#include "PlatformNames.h"
#include "PrintSpooler.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace halcyra;

namespace {

// How often this test program's own code has asked for the print module's file.
int printModuleOpenings = 0;

} // namespace

// Every dlopen of this test program's own code, the module loader's included, passes here on its
// way to the C library (linked with --wrap=dlopen); the libraries' own calls do not.
extern "C" void* __real_dlopen(const char* file, int mode);
extern "C" void* __wrap_dlopen(const char* file, int mode) {
    const char* name = file ? std::strrchr(file, '/') : nullptr;
    if (name && std::strcmp(name + 1, moduleFileName(kPrintModule).c_str()) == 0)
        ++printModuleOpenings;
    return __real_dlopen(file, mode);
}

// The modules are found beside the running program; what is missing is named.
TEST(ProgramModuleTest, FindsFunctionsAndNamesWhatIsMissing) {
    struct Case {
        const char* module;
        const char* function;
        bool found;
        const char* named; // in the error when not found
    };
    const Case cases[] = {
        {kPrintModule, kPrintModuleSubmit, true, ""},
        {kPrintModule, "halcyraNoSuchFunction", false, "halcyraNoSuchFunction"},
        {"halcyra-no-such-module", kPrintModuleSubmit, false, "halcyra-no-such-module.so"},
    };
    for (const Case& c : cases) {
        std::string error;
        void* function = loadModuleFunction(c.module, c.function, error);
        EXPECT_EQ(function != nullptr, c.found) << c.module << " " << c.function << ": " << error;
        if (!c.found) {
            EXPECT_NE(error.find(c.named), std::string::npos) << error;
        }
    }
}

// Twice in a row, and for another of its functions, the module is the one loaded the first time:
// its file is opened once in the program's life, whichever test loaded it first.
TEST(ProgramModuleTest, LoadsAModuleOnce) {
    std::string error;
    void* first = loadModuleFunction(kPrintModule, kPrintModuleSubmit, error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(loadModuleFunction(kPrintModule, kPrintModuleSubmit, error), first) << error;
    EXPECT_NE(loadModuleFunction(kPrintModule, kPrintModuleReach, error), nullptr) << error;
    EXPECT_EQ(printModuleOpenings, 1);
}
