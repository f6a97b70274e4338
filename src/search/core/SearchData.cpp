/*
 * Chooses the folder the search data are read from, and samples the listed pages to judge whether
 * the data fit the course. Files and course titles are reached only through the functions passed
 * in.
 */
#include "SearchData.h"

#include "Letters.h"
#include "TextCodec.h"

#include <algorithm>

namespace halcyra {

SearchDataPlace searchDataPlace(const std::string& courseFolder, const std::string& programDir,
                                const std::function<bool(const std::string&)>& fileExists) {
    if (!courseFolder.empty()) {
        std::string own = courseFolder;
        if (own.back() != '/' && own.back() != '\\')
            own += '/';
        own += "zr_cbt";
        if (fileExists(own + "/files.zr") || fileExists(own + "/" + kCompleteIndexName))
            return {own, true};
    }
    return {programDir, false};
}

bool isPlainPageName(const std::string& file) {
    return !file.empty() && file != "." && file != ".." &&
           file.find_first_of("/\\") == std::string::npos && file.find('\0') == std::string::npos;
}

// The exact comparison comes first; only then is the page's title taken through Windows-1252 and
// back, to meet a listed title that lost letters that way.
bool sameTitle(const std::string& pageTitle, const std::string& listedTitle) {
    return pageTitle == listedTitle ||
           cp1252ToUtf8(utf8ToCp1252(inLatinLetters(pageTitle).text, '?')) == listedTitle;
}

Belonging
checkBelonging(const std::vector<ListedPage>& listed,
               const std::function<std::optional<std::string>(const std::string&)>& courseTitle,
               int sample) {
    Belonging result;
    const std::size_t count = listed.size();
    if (count == 0 || sample <= 0)
        return result;
    const std::size_t checks = std::min<std::size_t>(count, static_cast<std::size_t>(sample));
    // With 100 pages and 16 checks, k = 0, 1 and 15 give positions 0, 6 and 99. There are never
    // more checks than pages, so no position repeats; a single check is set apart because it would
    // divide by zero.
    for (std::size_t k = 0; k < checks; ++k) {
        // spread over the list: the first page, the last, and evenly between
        const std::size_t at = checks == 1 ? 0 : k * (count - 1) / (checks - 1);
        const ListedPage& page = listed[at];
        ++result.checked;
        // A name that is not plain never reaches courseTitle and counts as a page the course
        // lacks.
        const std::optional<std::string> title =
            isPlainPageName(page.file) ? courseTitle(page.file) : std::nullopt;
        if (title && sameTitle(*title, page.title))
            continue;
        ++result.differing;
        if (result.example.empty())
            result.example = title ? page.file + " is \"" + page.title + "\" in the data, \"" +
                                         *title + "\" in the course"
                                   : page.file + " is listed, and the course has no such page";
    }
    // Exactly half still belongs: 8 differing of 16 pass, 9 do not.
    result.belongs = result.differing * 2 <= result.checked;
    return result;
}

} // namespace halcyra
