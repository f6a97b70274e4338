/*
 * Judges from a player's report whether its medium plays on, has ended or is stuck, and words the
 * reason. Nothing is remembered here: the caller passes in the position of the look before.
 */
#include "VideoWatch.h"

#include <algorithm>
#include <cstdio>

namespace halcyra {
namespace {

// "3.2 s"
std::string seconds(std::int64_t ms) {
    // An unknown position, -1, reads as "0.0 s".
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s",
                  static_cast<double>(std::max<std::int64_t>(ms, 0)) / 1000.0);
    return text;
}

// With a length of 60000 ms this holds from 59000 on; an unknown length or position never counts
// as the end.
bool atItsEnd(const PlayerReport& report) {
    return report.lengthMs >= 0 && report.positionMs >= 0 &&
           report.positionMs >= report.lengthMs - kEndMarginMs;
}

} // namespace

int watchDelayAfterWait(std::int64_t sinceOpenedMs) {
    // Opened 3000 ms ago leaves 6000 to wait; 9000 or more leaves none, and less than 1000 is held
    // to 8000.
    const std::int64_t due =
        kVideoWaitMs + kWatchDelayMs - std::max<std::int64_t>(sinceOpenedMs, 0);
    return static_cast<int>(std::clamp<std::int64_t>(due, 0, kWatchDelayMs));
}

WatchFinding lookAtMedium(const std::optional<PlayerReport>& report, std::int64_t lastLookMs) {
    using State = PlayerReport::State;
    using Kind = WatchFinding::Kind;
    if (!report)
        return {Kind::CannotPlay, "no player plays it"};
    const PlayerReport& r = *report;
    if (r.state == State::Ended)
        return {Kind::Ended, {}};
    if (r.state == State::Failed)
        return {Kind::CannotPlay, r.error};
    // At the first look lastLookMs is -1, so any known position counts as movement.
    const bool movedOn = r.positionMs >= 0 && r.positionMs != lastLookMs;
    if (r.playing() && movedOn)
        return {Kind::Playing, {}};
    // Tested after movement, so that a medium still playing through its last second is not closed
    // early.
    if (atItsEnd(r))
        return {Kind::Ended, {}};
    switch (r.state) {
    case State::Starting:
        return {Kind::CannotPlay, "it has not begun to play"};
    case State::Paused:
        return {Kind::CannotPlay, "it paused at " + seconds(r.positionMs)};
    case State::Buffering:
        return {Kind::CannotPlay, "it waits for data at " + seconds(r.positionMs)};
    // Only Playing gets here, with a position that is unknown or unchanged.
    default:
        return {Kind::CannotPlay,
                "it has stood at " + seconds(r.positionMs) + " since the look before"};
    }
}

std::optional<std::string> endedShort(const PlayerReport& report) {
    if (report.state != PlayerReport::State::Ended || report.lengthMs < 0 || atItsEnd(report))
        return std::nullopt;
    return "it ended at " + seconds(report.positionMs) + " of its " + seconds(report.lengthMs) +
           ": the file is cut short or damaged";
}

} // namespace halcyra
