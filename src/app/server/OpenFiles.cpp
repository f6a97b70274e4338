/*
 * Keeps recently opened files in a map by path, beside a queue of the same openings in time order.
 * Looking up and keeping both first drop expired files from the front of that queue. A queue entry
 * counts only while its time equals the one in the map, so entries left by erased or replaced
 * files are passed over.
 */
#include "OpenFiles.h"

namespace halcyra {

std::optional<OpenFiles::Found> OpenFiles::find(const std::string& path, Clock::time_point now) {
    dropOlderThan(now - kKeepFor);
    const auto it = kept_.find(path);
    if (it == kept_.end())
        return std::nullopt;
    bool removed = false;
    const auto version = it->second.file->version(removed);
    if (removed || !version) {
        kept_.erase(it); // its place in order_ goes when it is the oldest
        return std::nullopt;
    }
    return Found{it->second.file, *version};
}

void OpenFiles::keep(const std::string& path, std::shared_ptr<ServedFile> file,
                     Clock::time_point now) {
    if (capacity_ == 0)
        return;
    dropOlderThan(now - kKeepFor);
    while (kept_.size() >= capacity_ && !order_.empty()) {
        const auto it = kept_.find(order_.front().second);
        // A path kept again has a newer time in the map, so its old queue entry is popped without
        // erasing the newer file.
        if (it != kept_.end() && it->second.opened == order_.front().first)
            kept_.erase(it);
        order_.pop_front();
    }
    kept_[path] = Kept{std::move(file), now};
    order_.emplace_back(now, path);
}

void OpenFiles::dropOlderThan(Clock::time_point when) {
    while (!order_.empty() && order_.front().first < when) {
        const auto it = kept_.find(order_.front().second);
        if (it != kept_.end() && it->second.opened == order_.front().first)
            kept_.erase(it);
        order_.pop_front();
    }
    // Entries erased early (removed files) leave their place in order_; keep it from growing.
    if (order_.size() > 4 * capacity_ + 16) {
        // With a capacity of 100 this begins at 417 entries; the survivors keep their order, as
        // the front must stay the oldest.
        std::deque<std::pair<Clock::time_point, std::string>> live;
        for (auto& entry : order_) {
            const auto it = kept_.find(entry.second);
            if (it != kept_.end() && it->second.opened == entry.first)
                live.push_back(std::move(entry));
        }
        order_.swap(live);
    }
}

} // namespace halcyra
