/*
 * Folds the player's events, in the order they are applied, into the fields the viewer reads.
 */
#include "PlayerReport.h"

namespace halcyra {

void PlayerReport::apply(const PlayerEvent& event) {
    using Kind = PlayerEvent::Kind;
    // Ended and Failed are final, and position, length and error freeze with them, so the position
    // a medium ended at must be applied before its Ended event.
    if (over())
        return;
    switch (event.kind) {
    case Kind::Playing:
        state = State::Playing;
        break;
    case Kind::Paused:
        state = State::Paused;
        break;
    case Kind::Buffering:
        state = State::Buffering;
        break;
    case Kind::Position:
        positionMs = event.ms;
        break;
    case Kind::Length:
        lengthMs = event.ms;
        break;
    case Kind::Picture:
        pictureDrawn = true;
        break;
    case Kind::Error:
        state = State::Failed;
        error = event.text;
        break;
    case Kind::Ended:
        state = State::Ended;
        break;
    }
}

} // namespace halcyra
