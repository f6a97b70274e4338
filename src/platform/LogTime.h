#pragma once

#include <cstddef>
#include <cstdint>

namespace halcyra {

// A moment as the log writes it, "2026-12-17T09:14:03.512": the local time, for the offset from
// UTC given, to the millisecond. Written into `out` (kLogTimeLength characters, no terminating
// zero) without allocating or asking the system, so that a signal handler may write it.
inline constexpr std::size_t kLogTimeLength = 23;
void writeLogTime(char* out, std::int64_t unixMilliseconds, std::int64_t utcOffsetSeconds);

} // namespace halcyra
