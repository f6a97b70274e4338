#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace halcyra {

// The complete index the indexer writes beside files.zr and words.zr: every word of every page.
constexpr const char* kCompleteIndexName = "fulltext.db";

// Where the search data of a course are: a course folder's own zr_cbt/ when it holds search data
// (files.zr or the complete index), else the program folder (a course served from a web server
// has only the program folder's).
struct SearchDataPlace {
    std::string folder;
    bool courseOwn = false;
};
SearchDataPlace searchDataPlace(const std::string& courseFolder, const std::string& programDir,
                                const std::function<bool(const std::string& path)>& fileExists);

// A page as search data list it: its file name and title.
struct ListedPage {
    std::string file, title;
};
// A result of a search: the page's file name and its line in the list (its title and a space).
struct FoundPage {
    std::string file, line;
};

// Search data over one course, the complete index or the pair.
class PageFinder {
public:
    virtual ~PageFinder() = default;
    // The pages found for the text of the query box, in the order listed; nothing when it holds
    // no word (the window then keeps what it shows).
    virtual std::optional<std::vector<FoundPage>> find(const std::string& query) const = 0;
    // The pages the data list, in their order.
    virtual std::vector<ListedPage> listedPages() const = 0;
};

// Whether search data belong to the course on show, told cheaply: a few listed pages, spread over
// the list, are read from the course and their titles compared with the listed ones. Data made
// for another course (or long before the course changed) list titles the course's pages do not
// have, or pages it lacks.
struct Belonging {
    bool belongs = true;
    int checked = 0, differing = 0;
    // One page that differs, as the log and the search window name it.
    std::string example;
};
// Whether a page's own title is the title search data list for it: the same text, or the text
// files.zr holds for it (in Windows-1252, a letter outside it as its nearest Latin letters).
bool sameTitle(const std::string& pageTitle, const std::string& listedTitle);

// `courseTitle` gives the title of a page of the course, as the indexer reads it, or nothing when
// the course has no such page. The data belong unless more than half the pages checked differ
// (titles compared by sameTitle).
Belonging checkBelonging(
    const std::vector<ListedPage>& listed,
    const std::function<std::optional<std::string>(const std::string& file)>& courseTitle,
    int sample = 16);

// Whether a file name from search data names a page inside the pages folder (no folder part, no
// "..": data from elsewhere must not lead the check out of the course).
bool isPlainPageName(const std::string& file);

} // namespace halcyra
