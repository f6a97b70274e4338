#pragma once

#include "PlayerProtocol.h"

#include <cstdint>
#include <string>

namespace halcyra {

// What the viewer knows of its player from what the player has said so far. Once the medium has
// ended or failed, nothing the player says afterwards makes it play again.
struct PlayerReport {
    enum class State { Starting, Playing, Paused, Buffering, Ended, Failed };
    State state = State::Starting;
    std::int64_t positionMs = -1; // none said yet
    std::int64_t lengthMs = -1;   // not known (yet)
    bool pictureDrawn = false;
    std::string error; // what the player said went wrong

    void apply(const PlayerEvent& event);
    // Playing right now: neither starting, paused, waiting for data, at its end nor failed.
    bool playing() const { return state == State::Playing; }
    bool over() const { return state == State::Ended || state == State::Failed; }
};

} // namespace halcyra
