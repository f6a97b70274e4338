#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace halcyra {

// The order in which the search window lists the pages a search of the complete index found, from
// what the index tells of each page.

// Two typed words stand together when at most this many words lie between them, in either order,
// within the title or within the text (a name's parts count as words: os.path.join is three).
constexpr int kWordsBetweenTogether = 6;

// A search that finds up to this many pages ranks them; one that finds more has found words common
// to most of the course, among whose pages relevance tells little, and lists them by their titles
// and then in the course's order (see orderFound), which costs a fraction of the ranking.
constexpr std::size_t kMostRanked = 2000;

// A page found and what the index tells of it, for each typed word (one or two).
struct FoundHits {
    long long page = 0;      // its number, in the course's order
    std::uint32_t words = 0; // the words of its title and text, as indexed
    // Its words that begin with each typed word, in its title and in its text. Beyond the first
    // kMostRanked pages found only whether the title holds one: 0 or 1, and no text hits.
    std::array<std::uint32_t, 2> titleHits{}, textHits{};
    bool together = false; // the two words stand together on it (only while ranked)
};

// The pages that have words, and their words in all: what a word's weight and a page's length
// are measured against.
struct IndexTotals {
    long long pages = 0;
    long long words = 0;
};

// Whether found pages are ranked, or listed by their titles and the course's order.
inline bool ranksFound(std::size_t found) {
    return found <= kMostRanked;
}

// Puts the found pages in the order listed, for `typed` typed words (1 or 2). Ranked: for two
// words, the pages where they stand together first; then by relevance, BM25 (a rare word counts
// more than a common one, a page's title ten times its text, a short page more than a long one
// for the same count; k1 1.2, b 0.75, as SQLite's full-text index computes it); pages alike in the
// course's order. pagesWith[i] is the number of pages holding typed word i (for one word, every
// page found). Not ranked: the pages whose titles hold more of the typed words first, each group
// in the course's order.
void orderFound(std::vector<FoundHits>& found, std::size_t typed, const IndexTotals& totals,
                const std::array<long long, 2>& pagesWith);

} // namespace halcyra
