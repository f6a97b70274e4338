#include "ProgramStarter.h"

#include <array>

namespace halcyra {

std::string findCalculator(const Environment& env,
                           const std::function<bool(const std::string&)>& onPath) {
    if (auto chosen = env.get("HALCYRA_CALCULATOR"); !chosen.empty())
        return chosen;
    static const std::array<const char*, 6> candidates = {
        "gnome-calculator", "kcalc", "galculator", "qalculate-qt", "qalculate-gtk", "xcalc"};
    for (const char* c : candidates)
        if (onPath(c))
            return c;
    return {};
}

} // namespace halcyra
