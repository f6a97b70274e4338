#include "CourseIndex.h"

#include "DataFiles.h"
#include "PageText.h"
#include "TextCodec.h"

#include <algorithm>

namespace halcyra {
namespace {

bool isUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int more = c < 0x80         ? 0
                         : (c >> 5) == 6  ? 1
                         : (c >> 4) == 14 ? 2
                         : (c >> 3) == 30 ? 3
                                          : -1;
        if (more < 0 || (more > 0 && i + static_cast<std::size_t>(more) >= s.size()))
            return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) >> 6) != 2)
                return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

} // namespace

std::string toCp1252(const std::string& utf8) {
    std::string out;
    for (char32_t c : utf8ToCodePoints(utf8)) {
        const auto byte = cp1252ByteFor(c);
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

void CourseIndex::addPage(const std::string& file, const std::string& html) {
    const PageText page = readPageText(isUtf8(html) ? html : cp1252ToUtf8(html));
    pages_.emplace_back(file, page.title.empty() ? file : page.title);
    const int number = pageCount();
    if (!page.wordsIndexed)
        return;
    // The title's words are found too: a trainee looks for a page by what it is called.
    for (std::string& word : indexWordsOf(page.title + " " + page.text)) {
        std::vector<int>& holders = words_[std::move(word)];
        if (holders.empty() || holders.back() != number)
            holders.push_back(number);
    }
}

std::optional<std::string> CourseIndex::problem() const {
    if (pageCount() > kMaxRecords)
        return "the course has " + std::to_string(pageCount()) +
               " pages; files.zr holds at most 12,400";
    if (wordCount() > kMaxRecords)
        return "the course's pages hold " + std::to_string(wordCount()) +
               " different words; words.zr holds at most 12,400";
    return std::nullopt;
}

std::string CourseIndex::filesZr() const {
    std::string out;
    int number = 0;
    for (const auto& [file, title] : pages_)
        out += std::to_string(++number) + "\t" + toCp1252(file) + "\t" + toCp1252(title) + "\r\n";
    return out;
}

std::string CourseIndex::wordsZr() const {
    // In the order of their letters (UTF-8 bytes sort as the letters' code points).
    std::vector<const std::pair<const std::string, std::vector<int>>*> sorted;
    sorted.reserve(words_.size());
    for (const auto& entry : words_)
        sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
    std::string out;
    for (const auto* entry : sorted) {
        out += toCp1252(entry->first) + "\t";
        for (int page : entry->second)
            out += std::to_string(page) + "\t";
        out += "\r\n";
    }
    return out;
}

} // namespace halcyra
