#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace halcyra {

// The data files of a course made from its pages: files.zr, a record a page with its file name and
// title, and words.zr, a record a word (of a page's title or text) with the record numbers of the
// pages that hold it, both in the program's formats (Windows-1252, CR LF, at most 12,400 records
// each).
class CourseIndex {
public:
    // A page, in the order the pages are to be numbered: its bytes, read in the encoding they
    // declare (see pageEncodingOf).
    void addPage(const std::string& file, std::string_view html);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    int wordCount() const { return static_cast<int>(words_.size()); }
    // Why the index cannot be written (a table over the 12,400 records), or nothing.
    std::optional<std::string> problem() const;
    // What the reader of the pages should know, a line each ("page.zr declares the encoding
    // koi8-r, which is not read: read by its bytes").
    const std::vector<std::string>& notes() const { return notes_; }

    std::string filesZr() const;
    std::string wordsZr() const;

private:
    std::vector<std::pair<std::string, std::string>> pages_;  // file name, title (UTF-8)
    std::unordered_map<std::string, std::vector<int>> words_; // word (UTF-8), page numbers
    bool wordsOver_ = false; // more different words than the table holds, the rest not kept
    std::vector<std::string> notes_;
};

// UTF-8 as Windows-1252, a character it cannot hold as '?'.
std::string toCp1252(const std::string& utf8);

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
