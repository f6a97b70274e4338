#pragma once

#include "DataFiles.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

// The history window's list, built from the log records (in their order, as read, quotation
// marks included) and the page table of files.zr: the files.zr record of each line, one per
// matching visit. A line shows the page's title and opens its (trimmed) file name.
struct HistoryListing {
    std::vector<int> pages;
};

// The file names of files.zr prepared for finding them in log records: trimmed and upper-cased,
// grouped by length, each looked up at once rather than compared with every record. Only the
// pages before the first empty file name count. Kept while files.zr stays the same.
class PageNames {
public:
    explicit PageNames(const PageTable& pages);

    bool empty() const { return files_.empty(); }
    // A page's trimmed file name.
    const std::string& file(int page) const { return files_[static_cast<std::size_t>(page - 1)]; }
    // Calls found(page) for every page whose name occurs in the (upper-cased) text at or after its
    // second character; pages that share a name come in page order.
    template <typename F> void scan(std::string_view text, F&& found) const {
        for (std::size_t length : lengths_) {
            if (length >= text.size())
                break;
            for (std::size_t start = 1; start + length <= text.size(); ++start)
                for (int j = firstPageOf(text.substr(start, length)); j != 0;
                     j = next_[static_cast<std::size_t>(j)])
                    found(j);
        }
    }

private:
    // The first page of a name, or 0. An open-addressing table over the keys: no node to chase
    // for each of the many lookups a listing makes.
    int firstPageOf(std::string_view key) const;

    struct Slot {
        std::uint64_t hash = 0;
        int page = 0; // 0: an empty slot
    };
    std::vector<std::string> files_, keys_; // page j at index j - 1
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::vector<std::size_t> lengths_; // the lengths the keys come in
    std::vector<int> next_;            // page -> the next page of the same name (0: none)
};

// For each log record in order, the title of every page whose file name (trimmed) occurs in the
// trimmed record at or after its second character, ignoring case, in files.zr order; several
// names in one record give several lines.
HistoryListing buildHistoryListing(const std::vector<std::string>& logRecords,
                                   const PageNames& names);
// The same with the names prepared for this one listing.
HistoryListing buildHistoryListing(const std::vector<std::string>& logRecords,
                                   const PageTable& pages);

} // namespace halcyra
