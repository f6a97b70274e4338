// words.zr: the word table with its page lists, the search and the page lists' numbers.
#include "ClassicNumber.h"
#include "DataFiles.h"
#include "FuzzInput.h"
#include "Search.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [table, query] = halcyra::fuzz::splitAtNul(halcyra::fuzz::asText(data, size));
    std::istringstream in{table};
    halcyra::WordTable words;
    halcyra::readWordsTable(in, words, true);
    halcyra::PageTable pages;
    pages.store(1, "zr010001.zr", "A page");
    const halcyra::SearchIndex index(pages, words);
    index.search(query);
    index.search("a b");
    halcyra::parsePageList(table);
    halcyra::classicInt16(query);
    return 0;
}
