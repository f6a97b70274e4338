#include "HistoryTitles.h"

#include "TextCase.h"

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>

namespace halcyra {
namespace {

// The page file names by length, each name with the page numbers that carry it: a record is
// checked by looking up its substrings of those lengths, which finds every name in it at once.
class NameSet {
public:
    void add(std::string name, int page) {
        const std::string_view stored = names_.emplace_back(std::move(name));
        byLength_[stored.size()][stored].push_back(page);
    }

    // Calls found(page) for every name that occurs in the text starting at `minStart` or later.
    template <typename F> void scan(std::string_view text, std::size_t minStart, F&& found) const {
        for (const auto& [length, bucket] : byLength_) {
            if (length == 0 || length > text.size())
                continue;
            for (std::size_t start = minStart; start + length <= text.size(); ++start) {
                const auto hit = bucket.find(text.substr(start, length));
                if (hit != bucket.end())
                    for (int page : hit->second)
                        found(page);
            }
        }
    }

private:
    std::deque<std::string> names_; // stable storage for the views below
    std::map<std::size_t, std::unordered_map<std::string_view, std::vector<int>>> byLength_;
};

} // namespace

HistoryListing buildHistoryListing(const std::vector<std::string>& logRecords,
                                   const PageTable& pages) {
    // The pages before the first empty file name, by their number.
    NameSet patterns;
    std::vector<std::string> trimmedFiles;
    for (int j = 1; j <= pages.lastRecord(); ++j) {
        const std::string_view file = trimSpaces(pages.file(j));
        if (file.empty())
            break;
        trimmedFiles.emplace_back(file);
        patterns.add(upperCased(file), j);
    }

    HistoryListing listing;
    std::vector<int> hits;
    for (const std::string& logRecord : logRecords) {
        const std::string_view record = trimSpaces(logRecord);
        if (record.empty() || trimmedFiles.empty())
            continue;
        hits.clear();
        patterns.scan(upperCased(record), 1, [&](int j) { hits.push_back(j); });
        std::sort(hits.begin(), hits.end());
        hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
        for (int j : hits) {
            listing.lines.push_back(pages.title(j));
            listing.files.push_back(trimmedFiles[static_cast<std::size_t>(j - 1)]);
        }
    }
    return listing;
}

} // namespace halcyra
