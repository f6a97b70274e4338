#pragma once

namespace halcyra {

// Waits on the monotonic clock while the user interface keeps handling events (clicks, timers,
// page loads). Waits started inside a wait all end, the innermost first: a caller that must not
// run inside itself guards against it.
void waitHandlingEvents(int milliseconds);

inline void waitOneSecond() {
    waitHandlingEvents(1000);
}

} // namespace halcyra
