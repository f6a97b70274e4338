// The process tests' operator new: the system's, but for an allocation a test asks to fail.
#include "FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace halcyra::test {
std::atomic<std::size_t> failAllocationFrom{0};
std::atomic<int> failedAllocations{0};
} // namespace halcyra::test

void* operator new(std::size_t size) {
    using namespace halcyra::test;
    std::size_t from = failAllocationFrom.load(std::memory_order_relaxed);
    if (from != 0 && size >= from && failAllocationFrom.compare_exchange_strong(from, 0)) {
        ++failedAllocations;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
