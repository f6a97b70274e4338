#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace halcyra {

// The output folder held against other runs of the indexer while one of them puts its files.zr
// and words.zr in place, so that two runs into one folder leave the pair of one of them, never
// one file of each. Held from a successful `take` until the object is destroyed (or the process
// ends, however it ends). On Linux a lock on the folder itself; on Windows a lock on the hidden
// file "halcyra-index.lock" in it, removed when the last run lets go.
class OutputLock {
public:
    // Takes the lock, waiting as long as another run holds it: `waiting` is called once before
    // such a wait. Nothing, with the system's reason in `why`, when the lock cannot be had.
    static std::optional<OutputLock> take(const std::filesystem::path& folder, std::string& why,
                                          const std::function<void()>& waiting);

    OutputLock(OutputLock&& other) noexcept;
    OutputLock& operator=(OutputLock&&) = delete;
    OutputLock(const OutputLock&) = delete;
    ~OutputLock();

private:
    explicit OutputLock(std::intptr_t handle) : handle_(handle) {}
    std::intptr_t handle_; // the locked file's handle (Windows) or descriptor (Linux); -1: none
};

} // namespace halcyra
