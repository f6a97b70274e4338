#pragma once

#include <cstdint>

namespace halcyra {

// The video view's timing: the view opens, the player starts, one second's wait, then a delay
// before the player is first looked at, then a look every half second; the first look that finds
// the player not playing closes the view.
constexpr int kVideoWaitMs = 1000;
constexpr int kWatchDelayMs = 8000;
constexpr int kWatchTickMs = 500;

// The delay to wait once the one-second wait has returned, `sinceOpenedMs` after the view opened.
// It is counted from the opening: a wait held up by other work on the user-interface thread (the
// player's first start, a page handled inside the wait) does not keep the backdrop up longer.
int watchDelayAfterWait(std::int64_t sinceOpenedMs);

} // namespace halcyra
