#include "ProgramModule.h"
#include "PrintSpooler.h"

#include <gtest/gtest.h>

using namespace halcyra;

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

// Twice in a row gives the same function: the module is loaded once.
TEST(ProgramModuleTest, LoadsAModuleOnce) {
    std::string error;
    EXPECT_EQ(loadModuleFunction(kPrintModule, kPrintModuleSubmit, error),
              loadModuleFunction(kPrintModule, kPrintModuleSubmit, error));
}
