// A course page as halcyra-index reads it: any bytes, its title, text and words for both indexes,
// then both data files written from it; the same bytes as a page's file name, as a typed query and
// as a page the searched words are marked on.
#include "CourseIndex.h"
#include "FullTextQuery.h"
#include "FuzzInput.h"
#include "Search.h"
#include "WordRule.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    halcyra::CourseIndex index;
    const std::string bytes(halcyra::fuzz::asText(data, size));
    (void)halcyra::looksBinary(bytes);
    (void)halcyra::pageNameProblem(bytes);
    std::size_t words = 0;
    index.setPageWords([&](int, const std::string&, const std::string&, const std::string& title,
                           const std::string& text) { words += title.size() + text.size(); });
    index.addPage("page.zr", bytes);
    const std::vector<std::string> typed = halcyra::typedWords(bytes.substr(0, 40));
    (void)halcyra::fullTextQuery(typed);
    (void)halcyra::requiredWords(typed);
    (void)halcyra::searchedWordsIn(bytes, typed);
    index.filesZr();
    index.wordsZr();
    return 0;
}
