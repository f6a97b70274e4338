// halcyra-index: the data files of a course made from its pages, for course authors.
//
// usage: halcyra-index [--skip PATTERN]... COURSE_FOLDER OUTPUT_FOLDER
//
// Reads every page (*.zr, the ending in any case) of COURSE_FOLDER/zr_cbt/zr/ (or of COURSE_FOLDER
// itself when it has no zr_cbt/zr/), in name order, leaving out those whose name matches a PATTERN
// (shell wildcards), and writes OUTPUT_FOLDER/files.zr, OUTPUT_FOLDER/words.zr and the complete
// index OUTPUT_FOLDER/fulltext.db (every word of every page; not by the Windows build, which has
// no SQLite: it removes an old one, which would no longer match the pair). A file that
// cannot be a page (a name files.zr cannot hold or the viewer cannot open, a link that leads
// nowhere or out of the course, binary data) is named and passed over. Nothing is written when no
// page is found, when there are more pages than the 12,400 files.zr holds, or when the output
// folder is the pages folder; the files are replaced together or not at all, one run at a time.

#include "Console.h"
#include "CourseIndex.h"
#include "DurableWrite.h"
#include "FileNames.h"
#include "OutputLock.h"
#include "SearchData.h"
#include "SkipPattern.h"
#ifdef HALCYRA_COMPLETE_INDEX
#include "CompleteIndex.h"
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#ifdef _WIN32
#include "windows/Wide.h"

#include <process.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using halcyra::countText;
using halcyra::CourseIndex;
using halcyra::utf8Of;

namespace {

constexpr const char* kUsage =
    "usage: halcyra-index [--skip PATTERN]... COURSE_FOLDER OUTPUT_FOLDER\n";

void say(const std::string& line) {
    halcyra::writeText(stderr, "halcyra-index: " + line + "\n");
}

int fail(const std::string& message) {
    say(message);
    return 1;
}

bool endsWithZr(const std::string& name) {
    if (name.size() <= 3)
        return false;
    const std::string end = name.substr(name.size() - 3);
    return end[0] == '.' && (end[1] == 'z' || end[1] == 'Z') && (end[2] == 'r' || end[2] == 'R');
}

std::string plural(long count, const std::string& one, const std::string& many) {
    return countText(count) + " " + (count == 1 ? one : many);
}

// Whether `file` lies inside `folder`, both canonical.
bool isInside(const fs::path& folder, const fs::path& file) {
    auto f = file.begin();
    for (auto d = folder.begin(); d != folder.end(); ++d, ++f)
        if (f == file.end() || *d != *f)
            return false;
    return true;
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

// This run's own name for a file it writes beside its target.
fs::path runOwnName(const fs::path& out, const std::string& name) {
#ifdef _WIN32
    const std::string run = std::to_string(::_getpid());
#else
    const std::string run = std::to_string(::getpid());
#endif
    return out / halcyra::pathFromUtf8(name + "." + run + ".new");
}

// files.zr and words.zr written beside their targets under names of this run's own, then put in
// place, with the complete index written so already (`completeIndex`, empty when this build writes
// none: an old one is removed), while no other run does the same: a failure leaves the old files
// as they were and no new file behind. The message when it fails.
std::optional<std::string> writeDataFiles(const fs::path& out, const CourseIndex& index,
                                          const fs::path& completeIndex) {
    std::string why;
    const auto lock = halcyra::OutputLock::take(out, why, [&] {
        say("waiting for another run of halcyra-index to finish writing into " + utf8Of(out));
    });
    if (!lock)
        return "cannot lock the output folder " + utf8Of(out) + " (" + why +
               "); nothing was written";
    const std::pair<std::string, std::string> files[] = {{"files.zr", index.filesZr()},
                                                         {"words.zr", index.wordsZr()}};
    std::vector<std::pair<fs::path, std::string>> written; // the new file, its target's name
    auto removeWritten = [&](std::size_t from) {
        std::error_code ignored;
        for (std::size_t k = from; k < written.size(); ++k)
            fs::remove(written[k].first, ignored);
    };
    for (const auto& [name, bytes] : files) {
        written.emplace_back(runOwnName(out, name), name);
        if (!halcyra::writeDurably(written.back().first, bytes, why)) {
            removeWritten(0);
            return "cannot write " + utf8Of(out / name) + " (" + why +
                   "); the files that were there are kept";
        }
    }
    if (!completeIndex.empty())
        written.emplace_back(completeIndex, halcyra::kCompleteIndexName);
    for (std::size_t i = 0; i < written.size(); ++i) {
        std::error_code renameError;
        const fs::path target = out / written[i].second;
        fs::rename(written[i].first, target, renameError);
        if (renameError) {
            removeWritten(i);
            std::string replaced;
            for (std::size_t k = 0; k < i; ++k)
                replaced += (k ? " and " : "") + written[k].second;
            return "cannot replace " + utf8Of(target) + " (" + renameError.message() + ")" +
                   (i > 0 ? "; " + replaced + (i > 1 ? " were" : " was") + " replaced, " +
                                written[i].second + " was not"
                          : "");
        }
    }
    if (completeIndex.empty()) {
        std::error_code ec;
        if (fs::remove(out / halcyra::kCompleteIndexName, ec))
            say("the old " + utf8Of(out / halcyra::kCompleteIndexName) +
                " was removed: it no longer matched files.zr and words.zr, and this build of "
                "halcyra-index cannot write the complete index (see docs/indexer.md)");
    }
    return std::nullopt;
}

#ifdef HALCYRA_COMPLETE_INDEX
// The complete index, written page by page as the pages are read, into a file of this run's own
// in the output folder; removed unless it is put in place.
class CompleteIndexFile {
public:
    explicit CompleteIndexFile(fs::path out) : out_(std::move(out)) {}
    ~CompleteIndexFile() {
        writer_.reset();
        if (!kept_ && !path_.empty()) {
            std::error_code ignored;
            fs::remove(path_, ignored);
        }
    }
    bool add(int number, const std::string& file, const std::string& title,
             const std::string& titleWords, const std::string& textWords) {
        if (failed_)
            return false;
        if (!writer_) {
            std::error_code ec;
            fs::create_directories(out_, ec);
            path_ = runOwnName(out_, halcyra::kCompleteIndexName);
            writer_ = halcyra::CompleteIndexWriter::create(path_, why_);
        }
        failed_ = !writer_ || !writer_->addPage(number, file, title, titleWords, textWords, why_);
        return !failed_;
    }
    // The whole file, or the message why it could not be written.
    std::optional<std::string> finish() {
        if (!failed_ && writer_ && writer_->finish(why_))
            return std::nullopt;
        failed_ = true;
        return "cannot write " + utf8Of(out_ / halcyra::kCompleteIndexName) + " (" + why_ +
               "); the files that were there are kept";
    }
    const fs::path& path() const { return path_; }
    void keep() { kept_ = true; }
    bool failed() const { return failed_; }

private:
    fs::path out_, path_;
    std::unique_ptr<halcyra::CompleteIndexWriter> writer_;
    std::string why_;
    bool failed_ = false, kept_ = false;
};
#endif

int run(const std::vector<std::string>& arguments) {
    const auto usage = [] {
        halcyra::writeText(stderr, kUsage);
        return 2;
    };
    std::vector<std::string> skip, folders;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        if (arg == "--help" || arg == "-h") {
            halcyra::writeText(stdout, kUsage);
            return 0;
        }
        if (arg == "--skip" && i + 1 < arguments.size())
            skip.push_back(arguments[++i]);
        else if (!arg.empty() && arg[0] == '-')
            return usage();
        else
            folders.push_back(arg);
    }
    if (folders.size() != 2)
        return usage();
    const fs::path course = halcyra::pathFromUtf8(folders[0]);
    fs::path pagesDir = course / "zr_cbt" / "zr";
    std::error_code ec;
    if (!fs::is_directory(pagesDir, ec))
        pagesDir = course;
    if (!fs::is_directory(pagesDir, ec))
        return fail(folders[0] + " is not a folder");
    const fs::path out = halcyra::pathFromUtf8(folders[1]);
    if (fs::equivalent(out, pagesDir, ec))
        return fail("the output folder " + folders[1] + " is the pages folder, whose *.zr " +
                    "files would be read as pages; nothing was written");
    // The course server serves nothing outside the course folder, a link's target included.
    const fs::path courseRoot = fs::canonical(course, ec);

    // The pages: every *.zr file of the folder that the patterns leave in and that can be one.
    std::vector<std::pair<std::string, fs::path>> pages; // by the UTF-8 name
    std::vector<bool> patternUsed(skip.size(), false);
    int passedOver = 0, skipped = 0;
    auto passOver = [&](const std::string& name, const std::string& why) {
        say(name + " passed over: " + why);
        ++passedOver;
    };
    fs::directory_iterator it(pagesDir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = utf8Of(it->path().filename());
        if (!endsWithZr(name))
            continue;
        bool skipMatched = false;
        for (std::size_t k = 0; k < skip.size(); ++k)
            if (halcyra::skipPatternMatches(skip[k], name))
                skipMatched = patternUsed[k] = true;
        if (skipMatched) {
            ++skipped;
            continue;
        }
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
        std::error_code whereError;
        const fs::path target = fs::canonical(it->path(), whereError);
        if (!whereError && !courseRoot.empty() && !isInside(courseRoot, target)) {
            passOver(name, "a link to " + utf8Of(target) +
                               ", outside the course, which the course server does not serve");
            continue;
        }
        pages.emplace_back(name, it->path());
    }
    if (ec)
        return fail("cannot list the pages folder " + utf8Of(pagesDir) + " (" + ec.message() +
                    "); nothing was written");
    for (std::size_t k = 0; k < skip.size(); ++k)
        if (!patternUsed[k])
            say("--skip " + skip[k] + " matches no page in " + utf8Of(pagesDir));
    // In the order of the names' letters, the same on every system.
    std::sort(pages.begin(), pages.end());

    const bool terminal = halcyra::isTerminal(stderr);
    bool progressShown = false;
    auto endProgress = [&] {
        if (progressShown)
            halcyra::writeText(stderr, "\n");
        progressShown = false;
    };
    CourseIndex index;
#ifdef HALCYRA_COMPLETE_INDEX
    CompleteIndexFile complete(out);
    index.setPageWords([&](int number, const std::string& file, const std::string& title,
                           const std::string& titleWords, const std::string& textWords) {
        complete.add(number, file, title, titleWords, textWords);
    });
#endif
    std::string bytes;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const auto& [name, path] = pages[i];
        std::string why;
        if (!readWhole(path, bytes, why))
            return fail("cannot read " + utf8Of(path) + " (" + why + "); nothing was written");
        if (halcyra::looksBinary(bytes)) {
            endProgress();
            passOver(name, "binary data, not a page");
            continue;
        }
        const std::size_t notesBefore = index.notes().size();
        index.addPage(name, bytes);
        for (std::size_t n = notesBefore; n < index.notes().size(); ++n) {
            endProgress();
            say(index.notes()[n]);
        }
#ifdef HALCYRA_COMPLETE_INDEX
        if (complete.failed())
            return fail(*complete.finish());
#endif
        if (terminal && (i % 100 == 99 || i + 1 == pages.size())) {
            halcyra::writeText(stderr, "\rindexed " + std::to_string(i + 1) + " of " +
                                           std::to_string(pages.size()) + " pages");
            progressShown = true;
        }
    }
    bytes = std::string();
    endProgress();
    if (index.pageCount() == 0)
        return fail("no pages (*.zr files) found in " + utf8Of(pagesDir) +
                    (passedOver ? " that can be read" : "") +
                    (skip.empty() ? "" : " that --skip leaves in") + "; nothing was written");
    if (auto problem = index.problem())
        return fail(*problem + "; nothing was written");
    fs::create_directories(out, ec);
    if (ec)
        return fail("cannot make the folder " + folders[1] + " (" + ec.message() +
                    "); nothing was written");
    if (fs::equivalent(out, pagesDir, ec))
        return fail("the output folder " + folders[1] +
                    " is the pages folder; nothing was written");
    fs::path completeIndex;
#ifdef HALCYRA_COMPLETE_INDEX
    if (const auto problem = complete.finish())
        return fail(*problem);
    completeIndex = complete.path();
#endif
    const auto problem = writeDataFiles(out, index, completeIndex);
#ifdef HALCYRA_COMPLETE_INDEX
    if (!problem)
        complete.keep();
#endif
    if (problem)
        return fail(*problem);
    if (const auto leftOut = index.wordsLeftOut())
        say(*leftOut + (completeIndex.empty()
                            ? std::string()
                            : std::string("; the complete index ") + halcyra::kCompleteIndexName +
                                  ", which the search uses, holds them all"));

    std::string summary = plural(index.pageCount(), "page", "pages") + ", " +
                          plural(index.wordCount(), "word", "words");
    if (index.wordsFound() > index.wordCount())
        summary += " (" + countText(index.wordsFound() - index.wordCount()) + " left out)";
    if (passedOver)
        summary += ", " + plural(passedOver, "file", "files") + " passed over";
    if (skipped)
        summary += ", " + countText(skipped) + " skipped by --skip";
    halcyra::writeText(stdout, summary + "\n");
    return 0;
}

} // namespace

// The command line as the system gives it: on Windows in UTF-16 (so that a folder named in any
// language arrives whole, whatever the ANSI code page), on Linux as its bytes.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(halcyra::narrow(argv[i]));
    return run(arguments);
}
#else
int main(int argc, char** argv) {
    return run(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
