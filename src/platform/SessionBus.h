#pragma once

#include "Environment.h"

#include <functional>
#include <optional>
#include <string>

namespace halcyra {

// Without a session bus (a plain X login, a kiosk), the desktop libraries the windowed program
// loads start one of their own the first time they ask for it (the message bus's "autolaunch",
// through dbus-launch where that is installed), and that bus outlives the program: one more for
// every course started. The program starts none. When the environment names no bus and the user
// has none at $XDG_RUNTIME_DIR/bus, it names one that the bus libraries take for no bus at all;
// everything it loads then goes without, as it would where no autolaunch is installed, and the
// programs it starts (the calculator, the simulators) inherit the name and start none either.
inline constexpr const char* kNoSessionBus = "disabled:";

// The address to set, or nothing when the program is to keep the bus it has. `isSocket` tells
// whether a path is a socket.
std::optional<std::string> sessionBusToSet(const Environment& env,
                                           const std::function<bool(const std::string&)>& isSocket);

// Applies the decision to this process, before any library asks for the bus.
void startNoSessionBusForThisProcess();

} // namespace halcyra
