#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace halcyra {

// The data files of a course made from its pages: files.zr, a record a page with its file name and
// title, and words.zr, a record a word (of a page's title or text) with the record numbers of the
// pages that hold it, both in
// the program's formats (Windows-1252, CR LF, at most 12,400 records each).
class CourseIndex {
public:
    // A page, in the order the pages are to be numbered; its HTML as UTF-8 or Windows-1252.
    void addPage(const std::string& file, const std::string& html);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    int wordCount() const { return static_cast<int>(words_.size()); }
    // Why the index cannot be written (a table over the 12,400 records), or nothing.
    std::optional<std::string> problem() const;

    std::string filesZr() const;
    std::string wordsZr() const;

private:
    std::vector<std::pair<std::string, std::string>> pages_;  // file name, title (UTF-8)
    std::unordered_map<std::string, std::vector<int>> words_; // word (UTF-8), page numbers
};

// UTF-8 as Windows-1252, a character it cannot hold as '?'.
std::string toCp1252(const std::string& utf8);

} // namespace halcyra
