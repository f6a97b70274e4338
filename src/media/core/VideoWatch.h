#pragma once

#include "PlayerReport.h"

#include <cstdint>
#include <optional>
#include <string>

namespace halcyra {

// The video view's timing: the view opens, the player starts, one second's wait, then a delay
// before the player is first looked at, then a look every half second; the first look that finds
// the player not playing closes the view.
constexpr int kVideoWaitMs = 1000;
constexpr int kWatchDelayMs = 8000;
constexpr int kWatchTickMs = 500;
// A video that cannot be played says so in its view for this long, unless the trainee closes it.
constexpr int kCannotPlayShownMs = 5000;
// A medium whose position is this near its length has come to its end (its last pictures or sound
// may be on their way out when the player is looked at).
constexpr std::int64_t kEndMarginMs = 1000;

// The delay to wait once the one-second wait has returned, `sinceOpenedMs` after the view opened.
// It is counted from the opening: a wait held up by other work on the user-interface thread (the
// player's first start, a page handled inside the wait) does not keep the backdrop up longer.
int watchDelayAfterWait(std::int64_t sinceOpenedMs);

// What a look of the watch finds: the medium plays on, it has come to its end, or it cannot be
// played (and why, for the log).
struct WatchFinding {
    enum class Kind { Playing, Ended, CannotPlay };
    Kind kind = Kind::Playing;
    std::string why;
    bool operator==(const WatchFinding&) const = default;
};

// A look at the medium: `report` is what its player has said (kept after the player has ended
// with its medium), nothing when no player plays it; `lastLookMs` its position at the look before
// (-1 at the first). Anything but playing on closes the view: a medium that stands still while
// its player says it plays (a server that stopped sending, a decoder stuck on garbled bytes)
// cannot be played, as one that waits for data or never began; one at its length has ended.
WatchFinding lookAtMedium(const std::optional<PlayerReport>& report, std::int64_t lastLookMs);

// A medium whose player said it ended well short of its length was cut short or is damaged: why,
// for the log; nothing when it came to its end or its length is not known.
std::optional<std::string> endedShort(const PlayerReport& report);

} // namespace halcyra
