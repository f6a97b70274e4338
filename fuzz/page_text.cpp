// A course page as halcyra-index reads it: any bytes, its title, text and words, then both data
// files written from it.
#include "CourseIndex.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    halcyra::CourseIndex index;
    index.addPage("page.zr", std::string(halcyra::fuzz::asText(data, size)));
    index.filesZr();
    index.wordsZr();
    return 0;
}
