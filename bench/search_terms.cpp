// The search window's search, without the window, for the full-text comparison (fulltext.py): a
// query a line on standard input, for each a line on standard output with the time one search
// took (the median of repeated runs, in microseconds) and the file names of the pages found, in
// their order, separated by tabs.
//
// usage: bench-search-terms DATA_FOLDER [--pair] [REPEATS]
// DATA_FOLDER holds fulltext.db, files.zr and words.zr as halcyra-index writes them; --pair
// searches files.zr and words.zr even when the complete index is there.
#include "CompleteIndex.h"
#include "DataFiles.h"
#include "Search.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace halcyra;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench-search-terms DATA_FOLDER [--pair] [REPEATS]\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool pair = false;
    int repeats = 21;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--pair")
            pair = true;
        else
            repeats = std::max(1, std::atoi(argv[i]));
    }
    std::unique_ptr<PageFinder> finder;
    std::string why;
    if (!pair)
        finder = CompleteIndex::open(folder + "/fulltext.db", why);
    if (!finder) {
        if (!pair)
            std::fprintf(stderr, "no complete index (%s): searching the pair\n", why.c_str());
        PageTable pages;
        WordTable words;
        readDataFile(folder + "/files.zr",
                     [&](std::istream& in) { return readFilesTable(in, pages); });
        readDataFile(folder + "/words.zr",
                     [&](std::istream& in) { return readWordsTable(in, words, true); });
        finder = std::make_unique<PairFinder>(std::move(pages), std::move(words));
    }
    for (std::string query; std::getline(std::cin, query);) {
        std::vector<double> times;
        std::optional<std::vector<FoundPage>> found;
        for (int r = 0; r < repeats; ++r) {
            const auto start = std::chrono::steady_clock::now();
            found = finder->find(query);
            times.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        std::string line = std::to_string(times[times.size() / 2]);
        if (found)
            for (const FoundPage& page : *found)
                line += "\t" + page.file;
        std::cout << line << "\n" << std::flush;
    }
    return 0;
}
