#pragma once

#include <atomic>
#include <cstddef>

namespace halcyra::test {

// The program's operator new fails with bad_alloc, once, for the next allocation of at least this
// many bytes on any thread (0: never), and counts the allocations it failed.
extern std::atomic<std::size_t> failAllocationFrom;
extern std::atomic<int> failedAllocations;

} // namespace halcyra::test
