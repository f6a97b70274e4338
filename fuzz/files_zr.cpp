// files.zr as it comes from the course's program folder: records, then a search over the table.
#include "DataFiles.h"
#include "FuzzInput.h"
#include "Search.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in{std::string(halcyra::fuzz::asText(data, size))};
    halcyra::PageTable pages;
    halcyra::readFilesTable(in, pages);
    halcyra::WordTable words;
    words.store(1, "MOTOR", "1\t2\t12400\t");
    halcyra::SearchIndex(pages, words).search("motor");
    return 0;
}
