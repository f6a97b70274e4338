// A course page as halcyra-index reads it: any bytes, its title, text and words, then both data
// files written from it; the same bytes as a page's file name.
#include "CourseIndex.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    halcyra::CourseIndex index;
    const std::string bytes(halcyra::fuzz::asText(data, size));
    (void)halcyra::looksBinary(bytes);
    (void)halcyra::pageNameProblem(bytes);
    index.addPage("page.zr", bytes);
    index.filesZr();
    index.wordsZr();
    return 0;
}
