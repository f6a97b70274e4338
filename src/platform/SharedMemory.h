#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace halcyra {

// A named block of memory shared between processes of the same user.
struct SharedRegion {
    std::uint8_t* data = nullptr; // null when no view could be made
    std::size_t size = 0;
    int handle = -1; // -1 when no mapping could be made
    bool usable() const { return data != nullptr; }
};

struct RegionOpenResult {
    SharedRegion region;
    bool mapFailed = false;  // neither opened nor created
    bool viewFailed = false; // no view of the mapping
    std::string detail;      // why, for the log
};

class SharedMemory {
public:
    virtual ~SharedMemory() = default;
    // Opens the block of that name, or creates it zero-filled with the given size.
    virtual RegionOpenResult openOrCreate(const std::string& name, std::size_t size) = 0;
    // Makes the first `bytes` bytes of the view visible to other processes.
    virtual void flush(const SharedRegion& region, std::size_t bytes) = 0;
    // Removes the view, then the mapping handle. The block itself lives on while others hold it.
    virtual void close(SharedRegion& region) = 0;
};

// POSIX shared memory named "/halcyra-<uid>-<Name>", or "/halcyra-<uid>-<scope>-<Name>" when a
// scope is given, created with mode 0600. A block owned by another user is refused.
std::unique_ptr<SharedMemory> makeSystemSharedMemory(const std::string& scope);
std::string systemRegionName(unsigned uid, const std::string& scope, const std::string& name);

} // namespace halcyra
