/*
 * Gives out named memory regions that several processes can map. openOrCreate() joins or makes the
 * mapping and maps a view of it; the caller works through that view, may flush it, and hands the
 * region back to close(). The system handles stay in one vector, and a region carries only its
 * index there.
 */
#include "SharedMemory.h"

#include <vector>
#include <windows.h>

namespace halcyra {
namespace {

// Named file mappings on the paging file. Their names are the channels' own: the simulators look
// for exactly these, and Windows keeps the names of each desktop session apart already.
class Win32SharedMemory final : public SharedMemory {
public:
    explicit Win32SharedMemory(std::string scope) : scope_(std::move(scope)) {}
    ~Win32SharedMemory() override {
        // Slots already emptied by close() are null, so no handle is closed twice.
        for (HANDLE h : handles_)
            if (h)
                CloseHandle(h);
    }

    RegionOpenResult openOrCreate(const std::string& name, std::size_t size) override {
        RegionOpenResult r;
        const std::string full = systemRegionName(0, scope_, name);
        // Opening comes first so that a mapping another process has made is joined; `size` then
        // only says how much of it to view.
        HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, full.c_str());
        if (!mapping)
            mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                         static_cast<DWORD>(size), full.c_str());
        if (!mapping) {
            // Without a mapping there can be no view either, so both flags are set; a failure
            // further down sets viewFailed alone.
            r.mapFailed = r.viewFailed = true;
            r.detail = "file mapping " + full + ": error " + std::to_string(GetLastError());
            return r;
        }
        // Stored before the view is tried, so that a region whose view failed still has a handle
        // for close() to release.
        handles_.push_back(mapping);
        r.region.handle = static_cast<int>(handles_.size() - 1);
        r.region.size = size;
        void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, size);
        if (!view) {
            r.viewFailed = true;
            r.detail = "view of " + full + ": error " + std::to_string(GetLastError());
            return r;
        }
        r.region.data = static_cast<std::uint8_t*>(view);
        return r;
    }

    void flush(const SharedRegion& region, std::size_t bytes) override {
        if (region.data)
            FlushViewOfFile(region.data, bytes);
    }

    void close(SharedRegion& region) override {
        if (region.data)
            UnmapViewOfFile(region.data);
        if (region.handle >= 0 && static_cast<std::size_t>(region.handle) < handles_.size() &&
            handles_[static_cast<std::size_t>(region.handle)]) {
            CloseHandle(handles_[static_cast<std::size_t>(region.handle)]);
            // Emptied, not erased: erasing slot 0 of three would shift the other two and break the
            // indices their regions hold.
            handles_[static_cast<std::size_t>(region.handle)] = nullptr;
        }
        region = SharedRegion{};
    }

private:
    std::string scope_;
    std::vector<HANDLE> handles_; // a region's handle is its index here
};

} // namespace

// Scope "a" and name "b" give "a-b"; an empty scope leaves the name as it is. The number plays no
// part here.
std::string systemRegionName(unsigned, const std::string& scope, const std::string& name) {
    return scope.empty() ? name : scope + "-" + name;
}

std::unique_ptr<SharedMemory> makeSystemSharedMemory(const std::string& scope) {
    return std::make_unique<Win32SharedMemory>(scope);
}

} // namespace halcyra
