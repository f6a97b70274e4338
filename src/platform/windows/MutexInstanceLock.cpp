#include "InstanceLock.h"

#include <windows.h>

namespace halcyra {
namespace {

// A named mutex: the first copy creates it and holds its handle for its whole life; Windows
// closes the handle however the copy ends.
class MutexInstanceLock final : public InstanceLock {
public:
    explicit MutexInstanceLock(std::string name) : name_(std::move(name)) {}
    ~MutexInstanceLock() override {
        if (mutex_)
            CloseHandle(mutex_);
    }

    bool anotherCopyRunning() override {
        if (mutex_)
            return false;
        HANDLE m = CreateMutexA(nullptr, FALSE, name_.c_str());
        if (!m)
            return false; // no lock can be had: behave as the only copy
        if (GetLastError() == ERROR_ALREADY_EXISTS) {
            CloseHandle(m);
            return true;
        }
        mutex_ = m;
        return false;
    }

private:
    std::string name_;
    HANDLE mutex_ = nullptr;
};

} // namespace

std::unique_ptr<InstanceLock> makeSystemInstanceLock(const std::string&, const std::string& scope) {
    return std::make_unique<MutexInstanceLock>("Halcyra-viewer" +
                                               (scope.empty() ? "" : "-" + scope));
}

} // namespace halcyra
