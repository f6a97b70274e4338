#include "Search.h"

#include "TextCase.h"

#include <charconv>
#include <string_view>
#include <unordered_set>

namespace halcyra {

std::vector<int> parsePageList(std::string_view list) {
    std::vector<int> numbers;
    while (!list.empty()) {
        const auto tab = list.find('\t');
        std::string_view piece = trimSpaces(list.substr(0, tab));
        long value = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (error == std::errc() && end == piece.data() + piece.size() && !piece.empty() &&
            value >= 1 && value <= kMaxRecords)
            numbers.push_back(static_cast<int>(value));
        if (tab == std::string_view::npos)
            break;
        list.remove_prefix(tab + 1);
    }
    return numbers;
}

SearchIndex::SearchIndex(const PageTable& pages, const WordTable& words) : pages_(pages) {
    for (int n = 1; n <= words.lastRecord(); ++n) {
        const std::string_view trimmed = trimSpaces(words.word(n));
        if (trimmed.empty())
            continue;
        words_.push_back({upperCased(trimmed), parsePageList(words.pages(n))});
    }
}

template <typename F> void SearchIndex::forEachPageOf(const std::string& query, F&& onPage) const {
    const std::string key = upperCased(query);
    for (const Word& w : words_)
        if (w.key.compare(0, key.size(), key) == 0 && w.key.size() >= key.size())
            for (int p : w.pages)
                onPage(p);
}

std::optional<SearchIndex::Listing> SearchIndex::search(const std::string& text) const {
    const std::string q(trimSpaces(text));
    if (q.empty())
        return std::nullopt;
    Listing listing;
    std::unordered_set<std::string_view> listed;
    const auto list = [&](int p) {
        const std::string& file = pages_.file(p);
        if (file.empty() || !listed.insert(file).second)
            return;
        listing.lines.push_back(pages_.title(p) + " ");
        listing.files.push_back(file);
    };

    const auto space = q.find(' ');
    if (space == std::string::npos) {
        forEachPageOf(q, list);
        return listing;
    }
    const std::string first = q.substr(0, space);
    const std::string rest(trimSpaces(std::string_view(q).substr(space + 1)));
    const std::string second = rest.substr(0, rest.find(' '));

    std::unordered_set<std::string_view> secondFiles;
    forEachPageOf(second, [&](int p) { secondFiles.insert(pages_.file(p)); });
    forEachPageOf(first, [&](int p) {
        if (secondFiles.count(pages_.file(p)))
            list(p);
    });
    return listing;
}

} // namespace halcyra
