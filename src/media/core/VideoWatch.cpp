/*
 * Counts the delay from the opening: after 1500 ms 7500 remain, after 9000 none.
 */
#include "VideoWatch.h"

#include <algorithm>

namespace halcyra {

int watchDelayAfterWait(std::int64_t sinceOpenedMs) {
    const std::int64_t due =
        kVideoWaitMs + kWatchDelayMs - std::max<std::int64_t>(sinceOpenedMs, 0);
    return static_cast<int>(std::clamp<std::int64_t>(due, 0, kWatchDelayMs));
}

} // namespace halcyra
