/*
 * Turns a typed or file name into a simulator role, and a role into its window title; an unknown
 * name gives an empty optional.
 */
#include "SimRole.h"

#include "AsciiText.h"

#include <algorithm>

namespace halcyra::sim {

std::optional<SimRole> roleFromName(const std::string& name) {
    std::string n = lowerAsciiCopy(name);
    // Stripped after lowercasing, so "Voxhall.EXE" also ends up as "voxhall".
    if (n.ends_with(".exe"))
        n.resize(n.size() - 4);
    if (n == "amplis" || n == "ampliscope")
        return SimRole::Ampliscope;
    if (n == "voxhall")
        return SimRole::Voxhall;
    if (n == "ladderon")
        return SimRole::Ladderon;
    return std::nullopt;
}

std::string windowTitle(SimRole role) {
    switch (role) {
    case SimRole::Ampliscope:
        return "Ampliscope";
    case SimRole::Voxhall:
        return "Voxhall - laboratory";
    case SimRole::Ladderon:
        return "Ladderon";
    }
    return {};
}

} // namespace halcyra::sim
