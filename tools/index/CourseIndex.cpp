#include "CourseIndex.h"

#include "DataFiles.h"
#include "PageText.h"
#include "TextCodec.h"

#include <algorithm>
#include <cctype>

namespace halcyra {

std::string toCp1252(const std::string& utf8) {
    std::string out;
    for (char32_t c : utf8ToCodePoints(utf8)) {
        const auto byte = cp1252ByteFor(c);
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

void CourseIndex::addPage(const std::string& file, std::string_view html) {
    const PageEncoding encoding = pageEncodingOf(html);
    if (!encoding.unknownDeclaration.empty())
        notes_.push_back(file + " declares the encoding \"" + encoding.unknownDeclaration +
                         "\", which the indexer cannot read: read as " +
                         (encoding.kind == PageEncoding::Utf8 ? "UTF-8" : "Windows-1252"));
    std::string decoded;
    std::string_view utf8 = html;
    if (encoding.kind != PageEncoding::Utf8 || encoding.bomLength || !isValidUtf8(html)) {
        decoded = decodePage(html, encoding);
        utf8 = decoded;
    }
    PageText page = readPageText(utf8);
    decoded = std::string();
    pages_.emplace_back(file, page.title.empty() ? file : page.title);
    const int number = pageCount();
    if (!page.wordsIndexed)
        return;
    // The title's words are found too: a trainee looks for a page by what it is called.
    const auto take = [&](std::string& word) {
        auto found = words_.find(word);
        if (found == words_.end()) {
            if (wordCount() > kMaxRecords) {
                wordsOver_ = true; // the run fails: the words past the table are not kept
                return;
            }
            found = words_.emplace(std::move(word), std::vector<int>()).first;
        }
        std::vector<int>& holders = found->second;
        if (holders.empty() || holders.back() != number)
            holders.push_back(number);
    };
    forEachIndexWord(page.title, take);
    forEachIndexWord(page.text, take);
}

std::optional<std::string> CourseIndex::problem() const {
    if (pageCount() > kMaxRecords)
        return "the course has " + std::to_string(pageCount()) +
               " pages; files.zr holds at most 12,400";
    if (wordCount() > kMaxRecords)
        return "the course's pages hold " + std::string(wordsOver_ ? "more than " : "") +
               std::to_string(wordCount()) + " different words; words.zr holds at most 12,400";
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

std::optional<std::string> pageNameProblem(const std::string& name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '\t' || c == '\n' || c == '\r')
            return std::string("its name holds a ") + (c == '\t' ? "tab" : "line end") +
                   ", which files.zr cannot hold";
        if (c == '#' || c == '?' || c == '\\')
            return std::string("its name holds '") + c +
                   "', which the viewer's page address cannot carry";
        if (c == '%' && i + 2 < name.size() &&
            std::isxdigit(static_cast<unsigned char>(name[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(name[i + 2])))
            return "its name holds '" + name.substr(i, 3) +
                   "', which the viewer's page address would read as an encoded character";
    }
    if (!isValidUtf8(name))
        return std::string("its name is not UTF-8, so the viewer cannot ask for it");
    std::string utf8;
    for (char32_t c : utf8ToCodePoints(name))
        if (!cp1252ByteFor(c)) {
            appendUtf8(utf8, c);
            return "its name holds " + utf8 + ", which files.zr (Windows-1252) cannot hold";
        }
    return std::nullopt;
}

bool looksBinary(std::string_view bytes) {
    if (bytes.starts_with("\xff\xfe") || bytes.starts_with("\xfe\xff"))
        return false;
    const std::size_t checked = std::min<std::size_t>(bytes.size(), 1445);
    for (std::size_t i = 0; i < checked; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1a && i + 1 == bytes.size())
            continue;
        if (b <= 0x08 || b == 0x0b || (b >= 0x0e && b <= 0x1a) || (b >= 0x1c && b <= 0x1f))
            return true;
    }
    return false;
}

} // namespace halcyra
