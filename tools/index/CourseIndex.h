#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace halcyra {

// The data files of a course made from its pages: files.zr, a record a page with its file name and
// title, and words.zr, a record a word (of a page's title or text, by the rule of words in
// WordRule.h) with the record numbers of the pages that hold it, both in the program's formats
// (Windows-1252, CR LF, at most 12,400 records each); and, for the complete index, every word of
// each page as it is read (see setPageWords).
//
// files.zr holds titles in Windows-1252: a letter outside it is written as its nearest Latin
// letters (Hrončok as Hroncok), and the page is named in notes().
//
// When the pages hold more different words than words.zr can, it holds the 12,400 most useful:
// the words of the pages' titles first (a trainee looks for a page by what it is called), then
// the words found on more pages, then those used more often, and of words alike the first in
// letter order. A word left out may still be found by its beginning, through a longer or shorter
// word that stays.
class CourseIndex {
public:
    // A page, in the order the pages are to be numbered: its bytes, read in the encoding they
    // declare (see pageEncodingOf).
    void addPage(const std::string& file, std::string_view html);

    // Each page, as it is added: its number, file name, title (UTF-8, whole) and every word of its
    // title and of its text by the rule (forEachWord), each followed by a space.
    using PageWords =
        std::function<void(int number, const std::string& file, const std::string& title,
                           const std::string& titleWords, const std::string& textWords)>;
    void setPageWords(PageWords take) { pageWords_ = std::move(take); }

    int pageCount() const { return static_cast<int>(pages_.size()); }
    // The different words the pages hold, and how many of them words.zr holds.
    int wordsFound() const { return static_cast<int>(words_.size()); }
    int wordCount() const;
    // Why the index cannot be written (more pages than files.zr holds), or nothing.
    std::optional<std::string> problem() const;
    // What the reader of the pages should know, a line each ("page.zr declares the encoding
    // koi8-r, which is not read: read by its bytes").
    const std::vector<std::string>& notes() const { return notes_; }
    // How many words were left out of words.zr and by what rule, or nothing when none were.
    std::optional<std::string> wordsLeftOut() const;

    std::string filesZr() const;
    std::string wordsZr() const;

private:
    struct Word {
        std::vector<int> pages; // the numbers of the pages that hold it, in order
        std::uint32_t uses = 0; // how often it stands in the pages
        bool inTitle = false;
    };
    using WordEntry = std::pair<const std::string, Word>;
    // The words words.zr holds, in the order of their letters.
    std::vector<const WordEntry*> wordsWritten() const;

    std::vector<std::pair<std::string, std::string>> pages_; // file name, title (UTF-8)
    std::unordered_map<std::string, Word> words_;            // by the word (UTF-8)
    std::vector<std::string> notes_;
    PageWords pageWords_;
};

// The title files.zr records for a page (UTF-8): its first <title>, else its first heading, else
// its file name.
std::string indexedTitle(const std::string& file, std::string_view html);

// A count as the messages write it, thousands apart: "12,400".
std::string countText(long count);

// Why a file of this name cannot be a page of the index, or nothing: files.zr cannot hold a tab or
// a line end, nor a character outside Windows-1252, and the viewer cannot open a name that is not
// UTF-8 or that its page address would cut short or change ('#', '?', a backslash, '%' and two
// hexadecimal digits).
std::optional<std::string> pageNameProblem(const std::string& name);
// Whether a file's first bytes are those of binary data (a picture, an archive, a program), which
// no page holds: control bytes other than white space (an end-of-file mark 0x1A as the very last
// byte excepted); a page that begins with a UTF-16 byte order mark is text.
bool looksBinary(std::string_view bytes);

} // namespace halcyra
