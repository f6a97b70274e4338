#pragma once

namespace halcyra {

// Waits one second on the monotonic clock while the user interface keeps handling events
// (clicks, timers, page loads). Waits started inside a wait all end, the innermost first.
void waitOneSecond(int milliseconds = 1000);

} // namespace halcyra
