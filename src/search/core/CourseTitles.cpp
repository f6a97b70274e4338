/*
 * Makes a function that reads a page afresh at each call and returns its title, keeping only the
 * folder between calls.
 */
#include "CourseTitles.h"

#include "CourseIndex.h"
#include "SearchData.h"

#include <fstream>
#include <iterator>

namespace halcyra {

std::function<std::optional<std::string>(const std::string&)>
pageTitlesIn(std::string pagesFolder) {
    return
        [folder = std::move(pagesFolder)](const std::string& file) -> std::optional<std::string> {
            // Refused before the name is joined to the folder and a file opened.
            if (!isPlainPageName(file))
                return std::nullopt;
            // Binary, so that indexedTitle gets the bytes unchanged.
            std::ifstream in(folder + "/" + file, std::ios::binary);
            if (!in)
                return std::nullopt;
            const std::string html{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
            if (in.bad())
                return std::nullopt;
            return indexedTitle(file, html);
        };
}

} // namespace halcyra
