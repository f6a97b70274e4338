// What the windowed program decides at its start about its pages' accessibility, alone: it asks
// the accessibility bus as the program does and prints the web engine's flags it would start with.

#include "PageAccessibility.h"
#include "PageAccessibilityChoice.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const bool accessible = halcyra::choosePageAccessibilityForThisProcess();
    std::printf("accessible=%d flags=%s\n", accessible ? 1 : 0,
                qgetenv(halcyra::kWebEngineFlagsVariable).constData());
    return 0;
}
