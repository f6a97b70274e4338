/*
 * Picks the calculator to start: a chosen one is returned without asking onPath, else the first
 * desktop candidate onPath accepts, else empty text.
 */
#include "PlatformNames.h"
#include "ProgramStarter.h"

namespace halcyra {

std::string findCalculator(const std::string& chosen,
                           const std::function<bool(const std::string&)>& onPath) {
    if (!chosen.empty())
        return chosen;
    for (const std::string& c : desktopCalculators())
        if (onPath(c))
            return c;
    return {};
}

} // namespace halcyra
