// halcyra-index: the data files of a course made from its pages, for course authors.
//
// usage: halcyra-index [--skip PATTERN]... COURSE_FOLDER OUTPUT_FOLDER
//
// Reads every page (*.zr) of COURSE_FOLDER/zr_cbt/zr/ (or of COURSE_FOLDER itself when it has no
// zr_cbt/zr/), in name order, leaving out those whose name matches a PATTERN (shell wildcards),
// and writes OUTPUT_FOLDER/files.zr and OUTPUT_FOLDER/words.zr. Nothing is written when a table
// would pass the 12,400 records the viewer reads.

#include "CourseIndex.h"
#include "SkipPattern.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using halcyra::CourseIndex;

namespace {

int usage() {
    std::cerr << "usage: halcyra-index [--skip PATTERN]... COURSE_FOLDER OUTPUT_FOLDER\n";
    return 2;
}

bool writeFile(const fs::path& path, const std::string& bytes) {
    const fs::path temporary = path.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    return !ec;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> skip, folders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--skip" && i + 1 < argc)
            skip.push_back(argv[++i]);
        else if (!arg.empty() && arg[0] == '-')
            return usage();
        else
            folders.push_back(arg);
    }
    if (folders.size() != 2)
        return usage();
    fs::path pagesDir = fs::path(folders[0]) / "zr_cbt" / "zr";
    std::error_code ec;
    if (!fs::is_directory(pagesDir, ec))
        pagesDir = folders[0];
    if (!fs::is_directory(pagesDir, ec)) {
        std::cerr << "halcyra-index: " << folders[0] << " is not a folder\n";
        return 1;
    }

    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(pagesDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || entry.path().extension() != ".zr")
            continue;
        if (std::any_of(skip.begin(), skip.end(), [&](const std::string& pattern) {
                return halcyra::skipPatternMatches(pattern, name);
            }))
            continue;
        pages.push_back(entry.path());
    }
    std::sort(pages.begin(), pages.end());

    const bool terminal = ::isatty(STDERR_FILENO);
    CourseIndex index;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        std::ifstream in(pages[i], std::ios::binary);
        if (!in) {
            std::cerr << "halcyra-index: cannot read " << pages[i].string() << "\n";
            return 1;
        }
        std::ostringstream html;
        html << in.rdbuf();
        index.addPage(pages[i].filename().string(), html.str());
        if (terminal && (i % 100 == 99 || i + 1 == pages.size()))
            std::cerr << "\rindexed " << i + 1 << " of " << pages.size() << " pages" << std::flush;
    }
    if (terminal && !pages.empty())
        std::cerr << "\n";
    if (auto problem = index.problem()) {
        std::cerr << "halcyra-index: " << *problem << "; nothing was written\n";
        return 1;
    }
    const fs::path out = folders[1];
    fs::create_directories(out, ec);
    if (!writeFile(out / "files.zr", index.filesZr()) ||
        !writeFile(out / "words.zr", index.wordsZr())) {
        std::cerr << "halcyra-index: cannot write into " << out.string() << "\n";
        return 1;
    }
    std::cout << index.pageCount() << " pages, " << index.wordCount() << " words\n";
    return 0;
}
