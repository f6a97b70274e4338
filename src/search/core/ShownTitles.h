#pragma once

#include "SearchData.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace halcyra {

// A course page the viewer showed, with the title its document had there (empty when it has none,
// and the indexer listed a heading or its file name instead).
struct ShownPage {
    std::string file, title;
    bool contents = false; // a contents page, which the search data always list
};

// The course pages the viewer has shown in this run, each once with the title it had when shown
// last, in the order first shown.
class ShownPages {
public:
    void shown(const std::string& file, const std::string& title, bool contents);
    const std::vector<ShownPage>& pages() const { return pages_; }

private:
    std::vector<ShownPage> pages_;
    std::unordered_map<std::string, std::size_t> at_; // a file's place in pages_
};

// Whether search data belong to a course whose pages cannot be read cheaply (one on a web server),
// told from the pages the viewer has shown: each one's title beside the title the data list for
// its file name (compared by sameTitle).
//
// A page without a title is passed over, and so is a page the data do not list, unless it is a
// contents page: an author leaves pages out of the data (trigger pages, a module's class
// variants) or adds some after indexing, but keeps the contents pages' records. The data are
// another course's while a contents page differs and no page agrees (every start shows a contents
// page first, so a search made at once is told), or when two pages or more differ and they are
// more than half of those compared: a page its author retitled since the data were made does not
// condemn them, and a retitled contents page is overruled by the first page that agrees.
class ShownTitleCheck {
public:
    explicit ShownTitleCheck(const std::vector<ListedPage>& listed);
    Belonging check(const std::vector<ShownPage>& shown) const;

private:
    std::unordered_map<std::string, std::string> titles_; // by file name
};

} // namespace halcyra
