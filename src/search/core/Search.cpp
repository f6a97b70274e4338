/*
 * Answers a query of one or two words from the page and word tables held in memory. The
 * SearchIndex constructor sorts the upper-cased words for prefix lookup and numbers the distinct
 * file names. A search then takes its words from typedWords and requiredWords, looks them up with
 * matching and joins their page lists by file number. PairFinder turns the record numbers found
 * into file names and lines.
 */
#include "Search.h"

#include "Letters.h"
#include "TextCase.h"
#include "WordRule.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <unordered_map>

namespace halcyra {

std::vector<int> parsePageList(std::string_view list) {
    std::vector<int> numbers;
    while (!list.empty()) {
        const auto tab = list.find('\t');
        std::string_view piece = trimSpaces(list.substr(0, tab));
        long value = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The number must fill the whole piece: "12a" stops early and is dropped, as is a value
        // too large for long. The range kept here lets a page number serve as a position in
        // fileId_ and lines_ without another check.
        if (error == std::errc() && end == piece.data() + piece.size() && !piece.empty() &&
            value >= 1 && value <= kMaxRecords)
            numbers.push_back(static_cast<int>(value));
        // Without this break, npos + 1 would wrap to 0, remove nothing and repeat the last piece
        // for ever.
        if (tab == std::string_view::npos)
            break;
        list.remove_prefix(tab + 1);
    }
    return numbers;
}

SearchIndex::SearchIndex(const PageTable& pages, const WordTable& words) : pages_(pages) {
    for (int n = 1; n <= words.lastRecord(); ++n) {
        const std::string_view trimmed = trimSpaces(words.word(n));
        if (!trimmed.empty())
            words_.push_back({upperCased(trimmed), parsePageList(words.pages(n))});
    }
    byKey_.resize(words_.size());
    for (std::uint32_t i = 0; i < byKey_.size(); ++i)
        byKey_[i] = i;
    // Positions are sorted, not the words themselves, so that words_ keeps the order of words.zr.
    std::sort(byKey_.begin(), byKey_.end(),
              [this](std::uint32_t a, std::uint32_t b) { return words_[a].key < words_[b].key; });

    // Pages with the same file name are the same page to the listing.
    fileId_.assign(kMaxRecords + 1, 0);
    lines_.resize(kMaxRecords + 1);
    std::unordered_map<std::string_view, std::uint32_t> ids;
    for (int p = 1; p <= pages.lastRecord(); ++p) {
        const std::string& f = pages.file(p);
        if (f.empty())
            continue;
        // Numbers start at 1, as 0 marks a page without a file name: the files a, b, a get 1, 2,
        // 1.
        auto [at, added] = ids.try_emplace(f, fileCount_ + 1);
        if (added)
            ++fileCount_;
        fileId_[static_cast<std::size_t>(p)] = at->second;
        lines_[static_cast<std::size_t>(p)] = pages.title(p) + " ";
    }
}

std::vector<std::uint32_t> SearchIndex::matching(const std::string& query) const {
    const std::string key = upperCased(query);
    // The keys that begin with the query stand together in key order.
    const auto first = std::lower_bound(
        byKey_.begin(), byKey_.end(), key,
        [this](std::uint32_t w, const std::string& k) { return words_[w].key < k; });
    auto last = first;
    while (last != byKey_.end() && words_[*last].key.compare(0, key.size(), key) == 0)
        ++last;
    std::vector<std::uint32_t> found(first, last);
    // Turns key order back into words.zr order, which the order of the listing rests on.
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> typedWords(std::string_view query) {
    std::vector<std::string> words = typedWordsOf(query);
    if (words.size() > 2)
        words.resize(2);
    return words;
}

std::vector<std::string> requiredWords(const std::vector<std::string>& typed) {
    // With both lists filled, the result is empty only when nothing was typed; search relies on
    // that when it takes words[0].
    std::vector<std::string> held, all;
    for (const std::string& word : typed) {
        if (auto spelled = pairSpelling(word))
            held.push_back(std::move(*spelled));
        all.push_back(inLatinLetters(word).text);
    }
    return held.empty() ? all : held;
}

std::optional<SearchIndex::Listing> SearchIndex::search(const std::string& text) const {
    const std::vector<std::string> typed = typedWords(text);
    if (typed.empty())
        return std::nullopt;
    const std::vector<std::string> words = requiredWords(typed);
    Listing listing;
    std::vector<char> listed(fileCount_ + 1, 0);
    const auto list = [&](int p) {
        const std::uint32_t id = fileId_[static_cast<std::size_t>(p)];
        if (id == 0 || listed[id])
            return;
        listed[id] = 1;
        listing.pages.push_back(p);
    };

    // Two typed words can also end here, when requiredWords drops one.
    if (words.size() == 1) {
        for (std::uint32_t w : matching(words[0]))
            for (int p : words_[w].pages)
                list(p);
        return listing;
    }
    // Marks files, not page numbers: if records 5 and 9 name the same file, the first word on 5
    // and the second on 9 still match, listed as 5. A page without a file may mark slot 0, but
    // list drops it.
    std::vector<char> inSecond(fileCount_ + 1, 0);
    for (std::uint32_t w : matching(words[1]))
        for (int p : words_[w].pages)
            inSecond[fileId_[static_cast<std::size_t>(p)]] = 1;
    for (std::uint32_t w : matching(words[0]))
        for (int p : words_[w].pages)
            if (inSecond[fileId_[static_cast<std::size_t>(p)]])
                list(p);
    return listing;
}

std::optional<std::vector<FoundPage>> PairFinder::find(const std::string& query) const {
    auto listing = index_.search(query);
    if (!listing)
        return std::nullopt;
    std::vector<FoundPage> found;
    found.reserve(listing->pages.size());
    for (int page : listing->pages)
        found.push_back({index_.file(page), index_.line(page)});
    return found;
}

std::vector<ListedPage> PairFinder::listedPages() const {
    std::vector<ListedPage> listed;
    // Records that share a file name are all kept here, unlike in a search.
    for (int p = 1; p <= pages_.lastRecord(); ++p)
        if (!pages_.file(p).empty())
            listed.push_back({pages_.file(p), pages_.title(p)});
    return listed;
}

} // namespace halcyra
