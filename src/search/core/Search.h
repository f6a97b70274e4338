#pragma once

#include "DataFiles.h"
#include "SearchData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halcyra {

// The tables of files.zr and words.zr prepared for searching, once: every stored word trimmed and
// upper-cased and sorted for prefix lookups, every page list parsed, every file name numbered so
// that pages are told apart by a number instead of their text, every result line made. A query
// then touches only the words it matches and the pages they name.
class SearchIndex {
public:
    SearchIndex(const PageTable& pages, const WordTable& words);

    // The pages listed, by their files.zr record number, in the order of the list.
    struct Listing {
        std::vector<int> pages;
    };

    // The search for the text of the query box; nothing when it holds no word (the window then
    // keeps what it shows). One word: every page referred to by a word that begins with it. Two
    // words (the first two, see typedWords): the pages referred to by a word beginning with each.
    // A typed word that words.zr can never hold (see requiredWords) is not required of a page.
    // Pages are listed once (by file name), in the order first met: words in words.zr order,
    // pages in page-list order.
    std::optional<Listing> search(const std::string& query) const;

    // A listed page's line (its title followed by one space) and file name.
    const std::string& line(int page) const { return lines_[static_cast<std::size_t>(page)]; }
    const std::string& file(int page) const { return pages_.file(page); }

private:
    struct Word {
        std::string key;        // trimmed and upper-cased
        std::vector<int> pages; // page numbers that select a page-table slot
    };
    // The words that begin with the query, as positions in words_, in words.zr order.
    std::vector<std::uint32_t> matching(const std::string& query) const;

    const PageTable& pages_;
    std::vector<Word> words_;           // in words.zr order, empty slots left out
    std::vector<std::uint32_t> byKey_;  // positions in words_, sorted by key
    std::vector<std::uint32_t> fileId_; // page number -> its file name's number (0: no page)
    std::uint32_t fileCount_ = 0;
    std::vector<std::string> lines_; // page number -> its line
};

// The search over files.zr and words.zr, the pair that every course has.
class PairFinder final : public PageFinder {
public:
    PairFinder(PageTable pages, WordTable words)
        : pages_(std::move(pages)), words_(std::move(words)), index_(pages_, words_) {}
    std::optional<std::vector<FoundPage>> find(const std::string& query) const override;
    std::vector<ListedPage> listedPages() const override;

private:
    PageTable pages_;
    WordTable words_;
    SearchIndex index_;
};

// The first two words of a query by the rule of words the indexer writes the search data by (see
// WordRule.h): "\"Ohm's law\"" is ohm and law, "\"voltage\"," is voltage, os.path.join is one
// word; punctuation alone is no word.
std::vector<std::string> typedWords(std::string_view query);

// The typed words as words.zr spells them (a letter outside Windows-1252 as its nearest Latin
// letters), less those it can never hold: a word that words.zr does not keep (under three
// characters, only digits, a common word: "PEP 8" needs pep alone), since a page that prints it
// has no word in words.zr that begins with it. When none of them can be held, all of them, each
// the beginning of longer words ("mo" finds motor).
std::vector<std::string> requiredWords(const std::vector<std::string>& typed);

// The page numbers of a page list: numbers each followed by a tab. A piece that is no number or
// lies outside 1 to 12,400 is passed over; a last number without its tab still counts.
std::vector<int> parsePageList(std::string_view list);

} // namespace halcyra
