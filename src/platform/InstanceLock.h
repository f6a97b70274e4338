#pragma once

#include <memory>
#include <string>

namespace halcyra {

// The previous-instance test. The first copy holds the lock for its whole life; the operating
// system releases it when the copy ends, however it ends.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    // True when another copy holds the lock; otherwise this copy now holds it.
    virtual bool anotherCopyRunning() = 0;
};

// A lock file in $XDG_RUNTIME_DIR, else in a private per-user folder; `scope` separates
// independent courses run side by side by the same user.
std::unique_ptr<InstanceLock> makeSystemInstanceLock(const std::string& runtimeDir,
                                                     const std::string& scope);

} // namespace halcyra
