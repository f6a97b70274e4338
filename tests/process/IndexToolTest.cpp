#include "CompleteIndex.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct IndexerRun {
    int status = -1;
    std::string output; // standard output and error
};

// The indexer run by the shell with these arguments; `limits` are shell commands run before it
// ("ulimit -f 2").
IndexerRun runIndexer(const std::string& arguments, const std::string& limits = {}) {
    IndexerRun run;
    const std::string command =
        (limits.empty() ? "" : limits + "; exec ") + INDEX_BINARY + " " + arguments + " 2>&1";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p)
        return run;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), p)) > 0;)
        run.output.append(buffer.data(), n);
    const int status = ::pclose(p);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class IndexToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("halcyra-index-test-" + std::to_string(::getpid()));
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }
    std::string args(const std::string& options = {}) const {
        return options + " " + (root / "course").string() + " " + (root / "out").string();
    }
    // Data files as an earlier run left them, and whether they are still all the output folder
    // holds (besides, `whileWriting`, the complete index a run is writing under a name of its
    // own).
    void writeOldPair() {
        write(root / "out" / "files.zr", "old files");
        write(root / "out" / "words.zr", "old words");
    }
    bool oldPairKept(bool whileWriting = false) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root / "out"))
            if (const std::string name = entry.path().filename().string();
                !(whileWriting && name.starts_with("fulltext.db.") && name.ends_with(".new")))
                names.push_back(name);
        std::sort(names.begin(), names.end());
        return names == std::vector<std::string>{"files.zr", "words.zr"} &&
               read(root / "out" / "files.zr") == "old files" &&
               read(root / "out" / "words.zr") == "old words";
    }
    fs::path root;
};

} // namespace

// A course folder as an author has it: pages in zr_cbt/zr/ in name order, media and pages left out
// by pattern passed over; the files as the viewer reads them (Windows-1252, CR LF).
TEST_F(IndexToolTest, WritesTheDataFilesOfACourseFolder) {
    const fs::path pages = root / "course" / "zr_cbt" / "zr";
    write(pages / "zr010002.zr", "<title>Moteur \xc3\xa9lectrique</title><p>Rotor</p>");
    write(pages / "zr010001.zr", "<title>Safety</title><p>Isolate, then prove dead.</p>");
    write(pages / "search.zr", "<title>Search</title><p>Search</p>");
    write(pages / "c01" / "pic1.png", "not a page");
    write(pages / "notes.txt", "not a page");
    const IndexerRun run = runIndexer(args("--skip 'search.*'"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "2 pages, 7 words, 1 skipped by --skip\n");
    EXPECT_EQ(read(root / "out" / "files.zr"),
              "1\tzr010001.zr\tSafety\r\n2\tzr010002.zr\tMoteur \xe9lectrique\r\n");
    EXPECT_EQ(read(root / "out" / "words.zr"),
              "dead\t1\t\r\nisolate\t1\t\r\nmoteur\t2\t\r\nprove\t1\t\r\nrotor\t2\t\r\n"
              "safety\t1\t\r\n\xe9lectrique\t2\t\r\n");
}

// Over the viewer's 12,400 pages: said, and nothing written over what was there.
TEST_F(IndexToolTest, ACourseOverTheLimitIsNamedAndNothingIsWritten) {
    for (int i = 0; i <= 12400; ++i)
        write(root / "course" / ("p" + std::to_string(i) + ".zr"), "<p>x</p>");
    write(root / "out" / "files.zr", "kept");
    const IndexerRun run = runIndexer(args());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("12,401 pages; files.zr holds at most 12,400; nothing was written"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(read(root / "out" / "files.zr"), "kept");
    EXPECT_FALSE(fs::exists(root / "out" / "words.zr"));

    const std::string usage =
        "usage: halcyra-index [--skip PATTERN]... COURSE_FOLDER OUTPUT_FOLDER\n";
    EXPECT_EQ(runIndexer("").status, 2);
    EXPECT_EQ(runIndexer("--bogus a b").output, usage);
    EXPECT_EQ(runIndexer((root / "nowhere").string() + " " + (root / "out").string()).status, 1);
    // asked for: the usage on standard output, and success
    const IndexerRun help = runIndexer("--help 2>/dev/null");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output, usage);
}

// More different words than words.zr holds: the most useful are written, and how many were left
// out and by what rule is said; the complete index beside them holds them all; the run succeeds.
TEST_F(IndexToolTest, AWordTableOverTheLimitKeepsTheMostUsefulWords) {
    std::string text;
    for (int i = 0; i < 12500; ++i) {
        std::string word = "q"; // no common word begins with q
        for (int n = i; n > 0 || word.size() < 4; n /= 26)
            word += static_cast<char>('a' + n % 26);
        text += word + " ";
    }
    write(root / "course" / "zr010001.zr", "<title>Reference</title><p>" + text + "</p>");
    write(root / "course" / "zr010002.zr", "<title>Index</title><p>qaaa reference</p>");
    const IndexerRun run = runIndexer(args());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("halcyra-index: the pages hold 12,502 different words, more than "
                              "the 12,400 words.zr holds: 102 were left out, the least useful: "
                              "words.zr keeps the words of the pages' titles first, then the "
                              "words found on more pages"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("2 pages, 12,400 words (102 left out)\n"), std::string::npos)
        << run.output;
    const std::string words = read(root / "out" / "words.zr");
    std::size_t records = 0;
    for (std::size_t at = words.find("\r\n"); at != std::string::npos;
         at = words.find("\r\n", at + 2))
        ++records;
    EXPECT_EQ(records, 12400u);
    for (const char* kept : {"index\t2\t\r\n", "reference\t1\t2\t\r\n", "qaaa\t1\t2\t\r\n"})
        EXPECT_NE(words.find(kept), std::string::npos) << kept;

    EXPECT_NE(run.output.find("; the complete index fulltext.db, which the search uses, holds "
                              "them all"),
              std::string::npos)
        << run.output;
    std::string why;
    const auto complete =
        halcyra::CompleteIndex::open((root / "out" / "fulltext.db").string(), why);
    ASSERT_TRUE(complete) << why;
    int leftOut = 0;
    for (int i = 1; i < 12500; ++i) {
        std::string word = "q";
        for (int n = i; n > 0 || word.size() < 4; n /= 26)
            word += static_cast<char>('a' + n % 26);
        if (words.find("\n" + word + "\t") != std::string::npos)
            continue;
        ++leftOut;
        const auto found = complete->find(word);
        ASSERT_TRUE(found && found->size() == 1) << word;
        EXPECT_EQ(found->front().file, "zr010001.zr") << word;
    }
    EXPECT_EQ(leftOut, 102);
}

// A title with letters outside Windows-1252: files.zr holds their nearest Latin letters and the
// run names the page; the complete index keeps the title as it is. A navigation block marked by
// its role gives no word, as <nav> does not.
TEST_F(IndexToolTest, TitlesOutsideWindows1252AreWrittenInLatinLettersAndNamed) {
    write(root / "course" / "zr010001.zr",
          "<title>Thanks, Miro Hron\xc4\x8dok and \xc5\x81ukasz</title>"
          "<div class=related role=\"navigation\"><a>Modules</a></div><p>Release</p>");
    const IndexerRun run = runIndexer(args());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("halcyra-index: zr010001.zr: its title holds letters outside "
                              "Windows-1252, which files.zr holds as their nearest Latin letters: "
                              "\"Thanks, Miro Hroncok and Lukasz\"\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(read(root / "out" / "files.zr"),
              "1\tzr010001.zr\tThanks, Miro Hroncok and Lukasz\r\n");
    EXPECT_EQ(read(root / "out" / "words.zr").find("modules"), std::string::npos);
    std::string why;
    const auto complete =
        halcyra::CompleteIndex::open((root / "out" / "fulltext.db").string(), why);
    ASSERT_TRUE(complete) << why;
    EXPECT_EQ(complete->listedPages().at(0).title, "Thanks, Miro Hron\xc4\x8dok and \xc5\x81ukasz");
    EXPECT_EQ(complete->find("hron\xc4\x8dok")->size(), 1u);
    EXPECT_TRUE(complete->find("modules")->empty());
}

// Runs that find nothing to index fail, name the folder they looked in and leave the data files
// as they were: a folder one level too deep, patterns that leave every page out, pages that are
// all binary data, and an output folder that is the pages folder.
TEST_F(IndexToolTest, NothingToIndexIsAnErrorAndTheOldFilesStay) {
    const fs::path pages = root / "course" / "zr_cbt" / "zr";
    write(pages / "zr010001.zr", "<title>Safety</title><p>Isolate first.</p>");
    write(root / "binary" / "pic.zr", "\x89PNG\r\n\x1a\n" + std::string(16, '\0'));
    const std::string out = (root / "out").string();
    const struct {
        std::string arguments;
        std::string message;
    } runs[] = {
        {(root / "course" / "zr_cbt").string() + " " + out,
         "no pages (*.zr files) found in " + (root / "course" / "zr_cbt").string()},
        {"--skip '*' " + (root / "course").string() + " " + out,
         "no pages (*.zr files) found in " + pages.string() + " that --skip leaves in"},
        {(root / "binary").string() + " " + out, "pic.zr passed over: binary data"},
        {(root / "course").string() + " " + pages.string(), "is the pages folder"},
    };
    for (const auto& r : runs) {
        writeOldPair();
        const IndexerRun run = runIndexer(r.arguments);
        EXPECT_EQ(run.status, 1) << r.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(r.message), std::string::npos) << r.arguments << "\n"
                                                                 << run.output;
        EXPECT_TRUE(oldPairKept()) << r.arguments;
    }
    EXPECT_FALSE(fs::exists(pages / "files.zr"));
}

// A write that fails half-way (here the complete index, past a file size limit) leaves the old
// pair whole and no new file behind, and says which file and why.
TEST_F(IndexToolTest, AFailedWriteKeepsTheOldPair) {
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "word" + std::to_string(i) + "x ";
    write(root / "course" / "zr010001.zr", "<title>Big</title><p>" + text + "</p>");
    writeOldPair();
    // 2 blocks of 512 bytes: files.zr fits, the complete index does not
    const IndexerRun run = runIndexer(args(), "trap '' XFSZ; ulimit -f 2");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("cannot write " + (root / "out" / "fulltext.db").string() + " ("),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(oldPairKept());

    const IndexerRun unlimited = runIndexer(args());
    EXPECT_EQ(unlimited.status, 0) << unlimited.output;
    EXPECT_EQ(read(root / "out" / "files.zr"), "1\tzr010001.zr\tBig\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "out"), fs::directory_iterator()), 3);
}

// Two runs into one output folder take turns to put their pair in place: while another run holds
// the folder (here the test, as a run would), a run says that it waits and writes nothing; then
// it writes its whole pair, under temporary names of its own, and leaves nothing else behind.
TEST_F(IndexToolTest, RunsIntoOneFolderTakeTurns) {
    write(root / "course" / "zr010001.zr", "<title>Safety</title><p>Isolate first.</p>");
    writeOldPair();
    const int held = ::open((root / "out").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    FILE* indexer = ::popen((std::string(INDEX_BINARY) + args() + " 2>&1").c_str(), "r");
    ASSERT_TRUE(indexer);
    std::array<char, 1024> line{};
    ASSERT_TRUE(std::fgets(line.data(), line.size(), indexer)); // the run is now waiting
    EXPECT_EQ(std::string(line.data()),
              "halcyra-index: waiting for another run of halcyra-index to finish writing into " +
                  (root / "out").string() + "\n");
    EXPECT_TRUE(oldPairKept(true));
    ::close(held);
    std::string rest;
    while (std::fgets(line.data(), line.size(), indexer))
        rest += line.data();
    const int status = ::pclose(indexer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << rest;
    EXPECT_EQ(rest, "1 page, 3 words\n");
    EXPECT_EQ(read(root / "out" / "files.zr"), "1\tzr010001.zr\tSafety\r\n");
    EXPECT_EQ(read(root / "out" / "words.zr"), "first\t1\t\r\nisolate\t1\t\r\nsafety\t1\t\r\n");
    EXPECT_TRUE(fs::exists(root / "out" / "fulltext.db"));
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "out"), fs::directory_iterator()), 3);
}

// Files that cannot be pages are named and passed over, and the run goes on: a link loop, a link
// to nothing, names files.zr cannot hold or the viewer cannot ask for, binary data. A page whose
// name ends in upper case is a page, as the course server serves it as one.
TEST_F(IndexToolTest, FilesThatCannotBePagesAreNamedAndPassedOver) {
    const fs::path pages = root / "course";
    write(pages / "zr010001.zr", "<title>Safety</title><p>Isolate</p>");
    write(pages / "UPPER.ZR", "<title>Upper</title><p>Capitals</p>");
    write(pages / "\xe4\xb8\xad.zr", "<p>Hanzi</p>");
    write(pages / "tab\there.zr", "<p>Tabbed</p>");
    write(pages / "line\nend.zr", "<p>Lined</p>");
    write(pages / "a#b.zr", "<p>Hashed</p>");
    write(pages / "pic.zr", "\x89PNG\r\n\x1a\n" + std::string(16, '\0') + "garbage words here");
    fs::create_symlink("loop.zr", pages / "loop.zr");
    fs::create_symlink("gone.html", pages / "gone.zr");
    fs::create_directories(pages / "folder.zr");
    // a link inside the course is a page the course server serves; one out of it is not
    write(pages / "sub" / "linked.zr", "<title>Linked</title><p>Joined</p>");
    fs::create_symlink("sub/linked.zr", pages / "inside.zr");
    write(root / "elsewhere" / "away.zr", "<title>Away</title><p>Outside</p>");
    fs::create_symlink(root / "elsewhere" / "away.zr", pages / "away.zr");
    const IndexerRun run = runIndexer(args("--skip 'zz*' --skip 'a#*'"));
    ASSERT_EQ(run.status, 0) << run.output;
    for (const std::string& named : std::vector<std::string>{
             "loop.zr passed over: Too many levels of symbolic links",
             "gone.zr passed over: a link that leads nowhere", "folder.zr passed over: not a file",
             "\xe4\xb8\xad.zr passed over: its name holds \xe4\xb8\xad, which files.zr",
             "tab\there.zr passed over: its name holds a tab",
             "line\nend.zr passed over: its name holds a line end",
             "pic.zr passed over: binary data",
             "away.zr passed over: a link to " + (root / "elsewhere" / "away.zr").string() +
                 ", outside the course, which the course server does not serve",
             "halcyra-index: --skip zz* matches no page in " + pages.string() + "\n",
             "8 files passed over, 1 skipped by --skip\n"})
        EXPECT_NE(run.output.find(named), std::string::npos) << named << "\n" << run.output;
    EXPECT_EQ(run.output.find("--skip a#*"), std::string::npos) << run.output;
    EXPECT_EQ(read(root / "out" / "files.zr"),
              "1\tUPPER.ZR\tUpper\r\n2\tinside.zr\tLinked\r\n3\tzr010001.zr\tSafety\r\n");
    EXPECT_EQ(read(root / "out" / "words.zr"),
              "capitals\t1\t\r\nisolate\t3\t\r\njoined\t2\t\r\nlinked\t2\t\r\n"
              "safety\t3\t\r\nupper\t1\t\r\n");
}
