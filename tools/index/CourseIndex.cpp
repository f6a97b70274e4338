/*
 * Builds the two index files in memory from the bytes of the pages. Each addPage call decodes one
 * page, appends its file name and title to pages_ and files its words in words_ under the page's
 * number, which is its place in pages_ counted from 1. filesZr and wordsZr then turn these two
 * containers into records, so page numbers in one match the records of the other, and pages must
 * be added in their final order. A callback given to setPageWords sees only pages added after it
 * was set. The free functions judge a file's name or bytes and share no state with the class.
 */
#include "CourseIndex.h"

#include "DataFiles.h"
#include "Letters.h"
#include "PageEncoding.h"
#include "PageText.h"
#include "TextCodec.h"
#include "WordRule.h"

#include <algorithm>
#include <cctype>

namespace halcyra {

std::string countText(long count) {
    std::string digits = std::to_string(count < 0 ? -count : count);
    // Commas go in from the right, so those still to come keep their places: 1234567 becomes
    // 1234,567 and then 1,234,567. The position is signed because it must be able to fall below
    // zero to end the loop.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return (count < 0 ? "-" : "") + digits;
}

namespace {

// The page's text, read in the encoding it declares; the note when that cannot be read.
PageText readPage(const std::string& file, std::string_view html, std::string* note) {
    const PageEncoding encoding = pageEncodingOf(html);
    if (note && !encoding.unknownDeclaration.empty())
        *note = file + " declares the encoding \"" + encoding.unknownDeclaration +
                "\", which the indexer cannot read: read as " + encodingName(encoding.kind);
    std::string decoded;
    std::string_view utf8 = html;
    // A page that is already plain UTF-8 is read in place, without a copy. A byte order mark,
    // another encoding or a malformed byte sends it through decodePage, and `decoded` stands
    // outside this block because `utf8` then points into it.
    if (encoding.kind != PageEncoding::Utf8 || encoding.bomLength || !isValidUtf8(html)) {
        decoded = decodePage(html, encoding);
        utf8 = decoded;
    }
    return readPageText(utf8);
}

} // namespace

std::string indexedTitle(const std::string& file, std::string_view html) {
    PageText page = readPage(file, html, nullptr);
    return page.title.empty() ? file : std::move(page.title);
}

void CourseIndex::addPage(const std::string& file, std::string_view html) {
    std::string note;
    PageText page = readPage(file, html, &note);
    if (!note.empty())
        notes_.push_back(std::move(note));
    pages_.emplace_back(file, page.title.empty() ? file : page.title);
    // Taken after the page is appended, so the first page is number 1, as filesZr counts.
    const int number = pageCount();
    if (const LatinText latin = inLatinLetters(pages_.back().second); latin.replaced)
        notes_.push_back(file + ": its title holds letters outside Windows-1252, which files.zr " +
                         "holds as their nearest Latin letters: \"" + latin.text + "\"");
    // Such a page keeps its record and its number, but none of its words enter words_. The
    // callback still hears of it, with empty texts, so its receiver misses no number.
    if (!page.wordsIndexed) {
        if (pageWords_)
            pageWords_(number, file, pages_.back().second, {}, {});
        return;
    }
    // The title's words are found too: a trainee looks for a page by what it is called.
    bool inTitle = true;
    const auto take = [&](std::string& text) {
        auto found = words_.find(text);
        if (found == words_.end())
            found = words_.emplace(std::move(text), Word()).first;
        Word& word = found->second;
        // Pages come in rising number, so comparing with the last entry is enough to keep the list
        // sorted and free of duplicates: a word standing three times on page 7 adds one 7 here and
        // three to `uses`.
        if (word.pages.empty() || word.pages.back() != number)
            word.pages.push_back(number);
        ++word.uses;
        word.inTitle = word.inTitle || inTitle;
    };
    if (!pageWords_) {
        forEachIndexWord(page.title, take);
        inTitle = false;
        forEachIndexWord(page.text, take);
        return;
    }
    // Both indexes from one reading of the words.
    std::string titleWords, textWords;
    const auto both = [&](std::string& words) {
        return [&](PrintedWord& w) {
            words += w.word;
            words += ' ';
            // A word without a pair spelling goes to the callback's text but not into words_.
            // `take` may move the string out, which empties this local copy and leaves w.word
            // alone.
            if (auto spelled = pairSpelling(w.word))
                take(*spelled);
        };
    };
    forEachPrintedWord(page.title, both(titleWords));
    inTitle = false;
    forEachPrintedWord(page.text, both(textWords));
    pageWords_(number, file, pages_.back().second, titleWords, textWords);
}

int CourseIndex::wordCount() const {
    return std::min(wordsFound(), kMaxRecords);
}

std::optional<std::string> CourseIndex::problem() const {
    if (pageCount() > kMaxRecords)
        return "the course has " + countText(pageCount()) + " pages; files.zr holds at most " +
               countText(kMaxRecords);
    return std::nullopt;
}

std::optional<std::string> CourseIndex::wordsLeftOut() const {
    if (wordsFound() <= kMaxRecords)
        return std::nullopt;
    // This message states the order that the comparison in wordsWritten applies; the two must
    // change together.
    return "the pages hold " + countText(wordsFound()) + " different words, more than the " +
           countText(kMaxRecords) + " words.zr holds: " + countText(wordsFound() - kMaxRecords) +
           " were left out, the least useful: words.zr " +
           "keeps the words of the pages' titles first, then the words found on more pages, " +
           "then those used more often, then the first in letter order";
}

std::vector<const CourseIndex::WordEntry*> CourseIndex::wordsWritten() const {
    std::vector<const WordEntry*> words;
    words.reserve(words_.size());
    for (const auto& entry : words_)
        words.push_back(&entry);
    if (words.size() > static_cast<std::size_t>(kMaxRecords)) {
        const auto moreUseful = [](const WordEntry* a, const WordEntry* b) {
            const Word &x = a->second, &y = b->second;
            if (x.inTitle != y.inTitle)
                return x.inTitle;
            if (x.pages.size() != y.pages.size())
                return x.pages.size() > y.pages.size();
            if (x.uses != y.uses)
                return x.uses > y.uses;
            // No two entries share a word, so this last step settles every tie and the choice does
            // not depend on the hash map's order.
            return a->first < b->first;
        };
        // Only splits the list, the words to keep in front and in no order, which costs less than
        // sorting all of them. The sort by letters has to follow.
        std::nth_element(words.begin(), words.begin() + kMaxRecords, words.end(), moreUseful);
        words.resize(kMaxRecords);
    }
    // In the order of their letters (UTF-8 bytes sort as the letters' code points).
    std::sort(words.begin(), words.end(), [](auto* a, auto* b) { return a->first < b->first; });
    return words;
}

std::string CourseIndex::filesZr() const {
    std::string out;
    int number = 0;
    // Nothing here limits the number of records: problem() is what tells a caller that there are
    // too many pages.
    for (const auto& [file, title] : pages_)
        out += std::to_string(++number) + "\t" + utf8ToCp1252(file, '?') + "\t" +
               utf8ToCp1252(inLatinLetters(title).text, '?') + "\r\n";
    return out;
}

std::string CourseIndex::wordsZr() const {
    std::string out;
    for (const WordEntry* entry : wordsWritten()) {
        out += utf8ToCp1252(entry->first, '?') + "\t";
        // A tab follows each number, the last one too: a word on pages 2 and 5 is written as the
        // word, tab, 2, tab, 5, tab, line end.
        for (int page : entry->second.pages)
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
        // A lone percent sign passes: "50% off" is accepted, while "a%20b" is refused with "%20"
        // in the message. The casts are needed because isxdigit is undefined for negative char
        // values.
        if (c == '%' && i + 2 < name.size() &&
            std::isxdigit(static_cast<unsigned char>(name[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(name[i + 2])))
            return "its name holds '" + name.substr(i, 3) +
                   "', which the viewer's page address would read as an encoded character";
    }
    // Must come before the name is taken apart into code points below.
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
        // Tab, line feed, form feed, carriage return and escape (0x1b) pass, as does every byte
        // from 0x20 up. UTF-16 text without a byte order mark counts as binary once a zero byte
        // turns up, as in any ASCII letter.
        if (b <= 0x08 || b == 0x0b || (b >= 0x0e && b <= 0x1a) || (b >= 0x1c && b <= 0x1f))
            return true;
    }
    return false;
}

} // namespace halcyra
