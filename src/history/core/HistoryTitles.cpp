/*
 * Matches log records against the known file names and gives the page numbers for the history
 * list. The constructor puts the names into a hash table and chains pages that share one; scan()
 * cuts pieces of each known length out of a record and looks them up through firstPageOf(). Keys
 * and text must both be upper-cased for a match.
 */
#include "HistoryTitles.h"

#include "TextCase.h"

#include <algorithm>

namespace halcyra {
namespace {

std::uint64_t hashOf(std::string_view key) { // FNV-1a
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : key)
        h = (h ^ c) * 1099511628211ull;
    return h | 1; // never 0
}

} // namespace

PageNames::PageNames(const PageTable& pages) {
    // The pages before the first empty file name, by their number.
    for (int j = 1; j <= pages.lastRecord(); ++j) {
        const std::string_view file = trimSpaces(pages.file(j));
        if (file.empty())
            break;
        files_.emplace_back(file);
        keys_.push_back(upperCased(file));
    }
    // A power of two, so that mask_ can wrap an index, and at least twice the number of names, so
    // that a probe for an unknown name always reaches an empty slot and ends. With 20 names the
    // size goes 16, 32, 64.
    std::size_t size = 16;
    while (size < keys_.size() * 2)
        size *= 2;
    slots_.resize(size);
    mask_ = size - 1;
    next_.assign(keys_.size() + 1, 0);
    std::vector<int> last(keys_.size() + 1, 0); // first page of a name -> its last page so far
    for (int j = 1; j <= static_cast<int>(keys_.size()); ++j) {
        const std::string& key = keys_[static_cast<std::size_t>(j - 1)];
        const std::uint64_t h = hashOf(key);
        std::size_t i = h & mask_;
        while (slots_[i].page != 0 &&
               !(slots_[i].hash == h && keys_[static_cast<std::size_t>(slots_[i].page - 1)] == key))
            i = (i + 1) & mask_;
        if (slots_[i].page == 0) {
            slots_[i] = {h, j};
            last[static_cast<std::size_t>(j)] = j;
        } else { // a name met before: chained after the pages that carry it, in page order
            // If pages 2, 5 and 7 share a name, the slot keeps 2, next_[2] is 5 and next_[5] is 7.
            const int first = slots_[i].page;
            next_[static_cast<std::size_t>(last[static_cast<std::size_t>(first)])] = j;
            last[static_cast<std::size_t>(first)] = j;
        }
        if (std::find(lengths_.begin(), lengths_.end(), key.size()) == lengths_.end())
            lengths_.push_back(key.size());
    }
    // Ascending order lets scan() stop at the first length that no longer fits.
    std::sort(lengths_.begin(), lengths_.end());
}

int PageNames::firstPageOf(std::string_view key) const {
    const std::uint64_t h = hashOf(key);
    for (std::size_t i = h & mask_; slots_[i].page != 0; i = (i + 1) & mask_)
        if (slots_[i].hash == h && keys_[static_cast<std::size_t>(slots_[i].page - 1)] == key)
            return slots_[i].page;
    return 0;
}

HistoryListing buildHistoryListing(const std::vector<std::string>& logRecords,
                                   const PageNames& names) {
    HistoryListing listing;
    if (names.empty())
        return listing;
    listing.pages.reserve(logRecords.size());
    std::vector<int> hits;
    for (const std::string& logRecord : logRecords) {
        const std::string_view record = trimSpaces(logRecord);
        if (record.empty())
            continue;
        hits.clear();
        names.scan(upperCased(record), [&](int j) { hits.push_back(j); });
        // Hits arrive by name length and position, and a name occurring twice reports its pages
        // twice; sorting restores page order and brings the repeats together for unique().
        if (hits.size() > 1) {
            std::sort(hits.begin(), hits.end());
            hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
        }
        listing.pages.insert(listing.pages.end(), hits.begin(), hits.end());
    }
    return listing;
}

HistoryListing buildHistoryListing(const std::vector<std::string>& logRecords,
                                   const PageTable& pages) {
    return buildHistoryListing(logRecords, PageNames(pages));
}

} // namespace halcyra
