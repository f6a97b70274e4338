#include "HistoryTitles.h"

#include "TextCase.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace halcyra {
namespace {

// Aho–Corasick over bytes: every pattern found in one pass over a text.
class PatternSet {
public:
    void add(const std::string& pattern, int id) {
        int node = 0;
        for (unsigned char c : pattern) {
            if (nodes_[node].next[c] < 0) {
                nodes_[node].next[c] = static_cast<int>(nodes_.size());
                nodes_.emplace_back();
            }
            node = nodes_[node].next[c];
        }
        nodes_[node].ids.push_back(id);
        nodes_[node].length = static_cast<int>(pattern.size());
    }

    void build() {
        std::vector<int> queue;
        for (int c = 0; c < 256; ++c) {
            int& child = nodes_[0].next[c];
            if (child < 0) {
                child = 0;
            } else {
                nodes_[child].fail = 0;
                queue.push_back(child);
            }
        }
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const int node = queue[i];
            const int fail = nodes_[node].fail;
            nodes_[node].output = nodes_[fail].ids.empty() ? nodes_[fail].output : fail;
            for (int c = 0; c < 256; ++c) {
                int& child = nodes_[node].next[c];
                if (child < 0) {
                    child = nodes_[fail].next[c];
                } else {
                    nodes_[child].fail = nodes_[fail].next[c];
                    queue.push_back(child);
                }
            }
        }
    }

    // Calls found(id) for every pattern that occurs starting at `minStart` or later.
    template <typename F> void scan(const std::string& text, std::size_t minStart, F&& found) const {
        int node = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            node = nodes_[node].next[static_cast<unsigned char>(text[i])];
            for (int n = node; n > 0; n = nodes_[n].output) {
                if (nodes_[n].ids.empty())
                    continue;
                const std::size_t start = i + 1 - static_cast<std::size_t>(nodes_[n].length);
                if (start >= minStart)
                    for (int id : nodes_[n].ids)
                        found(id);
            }
        }
    }

private:
    struct Node {
        Node() { next.fill(-1); }
        std::array<int, 256> next;
        int fail = 0;
        int output = 0; // the nearest node down the fail chain that ends a pattern (0: none)
        int length = 0;
        std::vector<int> ids;
    };
    std::vector<Node> nodes_ = std::vector<Node>(1);
};

} // namespace

HistoryListing buildHistoryListing(const std::vector<std::string>& logRecords,
                                   const std::vector<std::string>& pageFiles,
                                   const std::vector<std::string>& pageTitles) {
    // The pages before the first empty file name, by their number.
    PatternSet patterns;
    std::vector<std::string> trimmedFiles;
    for (std::size_t j = 1; j < pageFiles.size(); ++j) {
        const std::string_view file = trimSpaces(pageFiles[j]);
        if (file.empty())
            break;
        trimmedFiles.emplace_back(file);
        patterns.add(upperCased(file), static_cast<int>(j));
    }
    patterns.build();

    HistoryListing listing;
    std::vector<int> hits;
    for (std::size_t i = 1; i < logRecords.size(); ++i) {
        const std::string_view record = trimSpaces(logRecords[i]);
        if (record.empty() || trimmedFiles.empty())
            continue;
        hits.clear();
        patterns.scan(upperCased(record), 1, [&](int j) { hits.push_back(j); });
        std::sort(hits.begin(), hits.end());
        hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
        for (int j : hits) {
            listing.lines.push_back(pageTitles[static_cast<std::size_t>(j)]);
            listing.files.push_back(trimmedFiles[static_cast<std::size_t>(j - 1)]);
        }
    }
    return listing;
}

} // namespace halcyra
