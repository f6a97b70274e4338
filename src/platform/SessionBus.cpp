/*
 * Keeps the existing bus when the environment names one or its socket is at the runtime folder's
 * usual place, otherwise returns kNoSessionBus.
 */
#include "SessionBus.h"

namespace halcyra {

std::optional<std::string>
sessionBusToSet(const Environment& env, const std::function<bool(const std::string&)>& isSocket) {
    if (!env.get("DBUS_SESSION_BUS_ADDRESS").empty())
        return std::nullopt;
    if (const std::string runtime = env.get("XDG_RUNTIME_DIR");
        !runtime.empty() && isSocket(runtime + "/bus"))
        return std::nullopt;
    return std::string(kNoSessionBus);
}

} // namespace halcyra
