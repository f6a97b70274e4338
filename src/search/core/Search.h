#pragma once

#include "DataFiles.h"

#include <optional>
#include <string>
#include <vector>

namespace halcyra {

// The word table prepared for matching: every stored word trimmed and upper-cased once, so a
// query scans memory without converting anything. Page lists are parsed once too.
class SearchIndex {
public:
    SearchIndex(const PageTable& pages, const WordTable& words);

    struct Listing {
        std::vector<std::string> lines; // the page titles, each followed by one space
        std::vector<std::string> files; // the file name of each line, the page it opens
    };

    // The search for the text of the query box; nothing when the query is empty after trimming
    // (the window then keeps what it shows). One word: every page referred to by a word that
    // begins with it. Two words (the first two, split at spaces): the pages referred to by a
    // word beginning with each. Pages are listed once, in the order first met.
    std::optional<Listing> search(const std::string& query) const;

private:
    struct Word {
        std::string key;        // trimmed and upper-cased
        std::vector<int> pages; // page numbers that select a page-table slot
    };
    template <typename F> void forEachPageOf(const std::string& query, F&& onPage) const;

    const PageTable& pages_;
    std::vector<Word> words_; // in words.zr order, empty slots left out
};

// The page numbers of a page list: numbers each followed by a tab. A piece that is no number or
// lies outside 1 to 12,400 is passed over; a last number without its tab still counts.
std::vector<int> parsePageList(std::string_view list);

} // namespace halcyra
