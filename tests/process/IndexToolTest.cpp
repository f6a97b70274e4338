#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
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
    // holds.
    void writeOldPair() {
        write(root / "out" / "files.zr", "old files");
        write(root / "out" / "words.zr", "old words");
    }
    bool oldPairKept() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root / "out"))
            names.push_back(entry.path().filename().string());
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
    EXPECT_EQ(run.output, "2 pages, 7 words\n");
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
    EXPECT_NE(run.output.find("12401 pages; files.zr holds at most 12,400; nothing was written"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(read(root / "out" / "files.zr"), "kept");
    EXPECT_FALSE(fs::exists(root / "out" / "words.zr"));

    EXPECT_EQ(runIndexer("").status, 2);
    EXPECT_EQ(runIndexer((root / "nowhere").string() + " " + (root / "out").string()).status, 1);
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

// A write that fails half-way (here words.zr, past a file size limit) leaves the old pair whole
// and no new file behind, and says which file and why.
TEST_F(IndexToolTest, AFailedWriteKeepsTheOldPair) {
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "word" + std::to_string(i) + "x ";
    write(root / "course" / "zr010001.zr", "<title>Big</title><p>" + text + "</p>");
    writeOldPair();
    // 2 blocks of 512 bytes: files.zr fits, words.zr does not
    const IndexerRun run = runIndexer(args(), "trap '' XFSZ; ulimit -f 2");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("cannot write " + (root / "out" / "words.zr").string() +
                              " (File too large)"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(oldPairKept());

    const IndexerRun unlimited = runIndexer(args());
    EXPECT_EQ(unlimited.status, 0) << unlimited.output;
    EXPECT_EQ(read(root / "out" / "files.zr"), "1\tzr010001.zr\tBig\r\n");
    EXPECT_FALSE(fs::exists(root / "out" / "files.zr.new"));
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
    const IndexerRun run = runIndexer(args());
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* named :
         {"loop.zr passed over: Too many levels of symbolic links",
          "gone.zr passed over: a link that leads nowhere", "folder.zr passed over: not a file",
          "\xe4\xb8\xad.zr passed over: its name holds \xe4\xb8\xad, which files.zr",
          "tab\there.zr passed over: its name holds a tab",
          "line\nend.zr passed over: its name holds a line end",
          "a#b.zr passed over: its name holds '#'", "pic.zr passed over: binary data"})
        EXPECT_NE(run.output.find(named), std::string::npos) << named << "\n" << run.output;
    EXPECT_EQ(read(root / "out" / "files.zr"), "1\tUPPER.ZR\tUpper\r\n2\tzr010001.zr\tSafety\r\n");
    EXPECT_EQ(read(root / "out" / "words.zr"),
              "capitals\t1\t\r\nisolate\t2\t\r\nsafety\t2\t\r\nupper\t1\t\r\n");
}
