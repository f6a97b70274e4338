#pragma once

#include <optional>
#include <string>

namespace halcyra::sim {

// The simulator the stand-in plays: its window title and the channels it takes requests from.
enum class SimRole { Ampliscope, Voxhall, Ladderon };

// From "--role NAME" or, failing that, the program's own file name (amplis, Voxhall, Ladderon).
std::optional<SimRole> roleFromName(const std::string& name);
std::string windowTitle(SimRole role);

} // namespace halcyra::sim
