// halcyra-index: the data files of a course made from its pages, for course authors.
//
// usage: halcyra-index [--skip PATTERN]... COURSE_FOLDER OUTPUT_FOLDER
//
// Reads every page (*.zr, the ending in any case) of COURSE_FOLDER/zr_cbt/zr/ (or of COURSE_FOLDER
// itself when it has no zr_cbt/zr/), in name order, leaving out those whose name matches a PATTERN
// (shell wildcards), and writes OUTPUT_FOLDER/files.zr and OUTPUT_FOLDER/words.zr. A file that
// cannot be a page (a name files.zr cannot hold or the viewer cannot open, a link that leads
// nowhere, binary data) is named and passed over. Nothing is written when no page is found, when
// a table would pass the 12,400 records the viewer reads, or when the output folder is the pages
// folder; the two files are replaced together or not at all.

#include "CourseIndex.h"
#include "DurableWrite.h"
#include "SkipPattern.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using halcyra::CourseIndex;

namespace {

int usage() {
    std::cerr << "usage: halcyra-index [--skip PATTERN]... COURSE_FOLDER OUTPUT_FOLDER\n";
    return 2;
}

int fail(const std::string& message) {
    std::cerr << "halcyra-index: " << message << "\n";
    return 1;
}

bool endsWithZr(const std::string& name) {
    if (name.size() <= 3)
        return false;
    const std::string end = name.substr(name.size() - 3);
    return end[0] == '.' && (end[1] == 'z' || end[1] == 'Z') && (end[2] == 'r' || end[2] == 'R');
}

// The whole of a file, or the system's reason it cannot be read.
bool readWhole(const fs::path& path, std::string& bytes, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = std::strerror(errno);
        return false;
    }
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    bytes.clear();
    if (!ec)
        bytes.reserve(static_cast<std::size_t>(size));
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

// files.zr and words.zr written beside their targets, then both put in place: a failure leaves
// the old pair as it was and no new file behind. The message when it fails.
std::optional<std::string> writeDataFiles(const fs::path& out, const CourseIndex& index) {
    const std::pair<fs::path, std::string> files[] = {{out / "files.zr", index.filesZr()},
                                                      {out / "words.zr", index.wordsZr()}};
    std::vector<fs::path> written;
    auto removeWritten = [&] {
        std::error_code ignored;
        for (const fs::path& path : written)
            fs::remove(path, ignored);
    };
    for (const auto& [target, bytes] : files) {
        const fs::path temporary = target.string() + ".new";
        std::string why;
        written.push_back(temporary);
        if (!halcyra::writeDurably(temporary, bytes, why)) {
            removeWritten();
            return "cannot write " + target.string() + " (" + why +
                   "); the files that were there are kept";
        }
    }
    for (std::size_t i = 0; i < written.size(); ++i) {
        std::error_code renameError;
        fs::rename(written[i], files[i].first, renameError);
        if (renameError) {
            const std::string why = renameError.message();
            std::error_code ignored;
            for (std::size_t k = i; k < written.size(); ++k)
                fs::remove(written[k], ignored);
            return "cannot replace " + files[i].first.string() + " (" + why + ")" +
                   (i > 0 ? "; files.zr was replaced, words.zr was not" : "");
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> skip, folders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << "usage: halcyra-index [--skip PATTERN]... COURSE_FOLDER OUTPUT_FOLDER\n";
            return 0;
        }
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
    if (!fs::is_directory(pagesDir, ec))
        return fail(folders[0] + " is not a folder");
    const fs::path out = folders[1];
    if (fs::equivalent(out, pagesDir, ec))
        return fail("the output folder " + out.string() + " is the pages folder, whose *.zr " +
                    "files would be read as pages; nothing was written");

    // The pages: every *.zr file of the folder that the patterns leave in and that can be one.
    std::vector<fs::path> pages;
    int passedOver = 0;
    auto passOver = [&](const std::string& name, const std::string& why) {
        std::cerr << "halcyra-index: " << name << " passed over: " << why << "\n";
        ++passedOver;
    };
    fs::directory_iterator it(pagesDir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!endsWithZr(name))
            continue;
        if (std::any_of(skip.begin(), skip.end(), [&](const std::string& pattern) {
                return halcyra::skipPatternMatches(pattern, name);
            }))
            continue;
        std::error_code statError;
        const fs::file_status status = it->status(statError);
        if (statError) {
            passOver(name, statError == std::errc::no_such_file_or_directory
                               ? "a link that leads nowhere"
                               : statError.message());
            continue;
        }
        if (!fs::is_regular_file(status)) {
            passOver(name, fs::exists(status) ? "not a file" : "a link that leads nowhere");
            continue;
        }
        if (const auto why = halcyra::pageNameProblem(name)) {
            passOver(name, *why);
            continue;
        }
        pages.push_back(it->path());
    }
    if (ec)
        return fail("cannot list the pages folder " + pagesDir.string() + " (" + ec.message() +
                    "); nothing was written");
    std::sort(pages.begin(), pages.end());

    const bool terminal = ::isatty(STDERR_FILENO);
    bool progressShown = false;
    CourseIndex index;
    std::string bytes;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string name = pages[i].filename().string();
        std::string why;
        if (!readWhole(pages[i], bytes, why))
            return fail("cannot read " + pages[i].string() + " (" + why + "); nothing was written");
        if (halcyra::looksBinary(bytes)) {
            if (progressShown)
                std::cerr << "\n";
            progressShown = false;
            passOver(name, "binary data, not a page");
            continue;
        }
        const std::size_t notesBefore = index.notes().size();
        index.addPage(name, bytes);
        for (std::size_t n = notesBefore; n < index.notes().size(); ++n) {
            if (progressShown)
                std::cerr << "\n";
            progressShown = false;
            std::cerr << "halcyra-index: " << index.notes()[n] << "\n";
        }
        if (terminal && (i % 100 == 99 || i + 1 == pages.size())) {
            std::cerr << "\rindexed " << i + 1 << " of " << pages.size() << " pages" << std::flush;
            progressShown = true;
        }
    }
    bytes = std::string();
    if (progressShown)
        std::cerr << "\n";
    if (index.pageCount() == 0)
        return fail("no pages (*.zr files) found in " + pagesDir.string() +
                    (passedOver ? " that can be read" : "") +
                    (skip.empty() ? "" : " that --skip leaves in") + "; nothing was written");
    if (auto problem = index.problem())
        return fail(*problem + "; nothing was written");
    fs::create_directories(out, ec);
    if (ec)
        return fail("cannot make the folder " + out.string() + " (" + ec.message() +
                    "); nothing was written");
    if (fs::equivalent(out, pagesDir, ec))
        return fail("the output folder " + out.string() +
                    " is the pages folder; nothing was written");
    if (const auto problem = writeDataFiles(out, index))
        return fail(*problem);
    std::cout << index.pageCount() << " pages, " << index.wordCount() << " words\n";
    return 0;
}
