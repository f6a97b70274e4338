#include "ProgramStarter.h"

#include <array>

namespace halcyra {

std::string findCalculator(const std::string& chosen,
                           const std::function<bool(const std::string&)>& onPath) {
    if (!chosen.empty())
        return chosen;
    static const std::array<const char*, 6> candidates = {
        "gnome-calculator", "kcalc", "galculator", "qalculate-qt", "qalculate-gtk", "xcalc"};
    for (const char* c : candidates)
        if (onPath(c))
            return c;
    return {};
}

} // namespace halcyra
