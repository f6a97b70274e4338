/*
 * Gathers the pages shown, one entry for each file, and compares their titles with those the
 * search data list. ShownPages keeps the entries; ShownTitleCheck looks each one up by file name,
 * counts agreements and differences, and draws its verdict from the counts.
 */
#include "ShownTitles.h"

namespace halcyra {

void ShownPages::shown(const std::string& file, const std::string& title, bool contents) {
    // The size is read before the push, so it is the new entry's place. A later showing replaces
    // only the title; the contents flag stays as first given.
    const auto [at, added] = at_.try_emplace(file, pages_.size());
    if (added)
        pages_.push_back({file, title, contents});
    else
        pages_[at->second].title = title;
}

ShownTitleCheck::ShownTitleCheck(const std::vector<ListedPage>& listed) {
    titles_.reserve(listed.size());
    // When a file is listed twice, its first title is the one kept.
    for (const ListedPage& page : listed)
        titles_.try_emplace(page.file, page.title);
}

Belonging ShownTitleCheck::check(const std::vector<ShownPage>& shown) const {
    Belonging result;
    if (titles_.empty()) // no data: nothing is found, and nothing is wrongly found either
        return result;
    int agreeing = 0;
    bool contentsDiffers = false;
    for (const ShownPage& page : shown) {
        if (page.title.empty())
            continue;
        const auto listed = titles_.find(page.file);
        if (listed == titles_.end() && !page.contents)
            continue;
        ++result.checked;
        if (listed != titles_.end() && sameTitle(page.title, listed->second)) {
            ++agreeing;
            continue;
        }
        ++result.differing;
        contentsDiffers = contentsDiffers || page.contents;
        if (result.example.empty())
            result.example = listed == titles_.end()
                                 ? page.file + " is a page of the course, and the data do not "
                                               "list it"
                                 : page.file + " is \"" + listed->second + "\" in the data, \"" +
                                       page.title + "\" in the course";
    }
    // Two differing of three condemn the data, two of four do not, and a single one never does by
    // this test.
    const bool mostDiffer = result.differing >= 2 && result.differing * 2 > result.checked;
    result.belongs = !(contentsDiffers && agreeing == 0) && !mostDiffer;
    return result;
}

} // namespace halcyra
