#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct IndexerRun {
    int status = -1;
    std::string output; // standard output and error
};

IndexerRun runIndexer(const std::string& arguments) {
    IndexerRun run;
    FILE* p = ::popen((std::string(INDEX_BINARY) + " " + arguments + " 2>&1").c_str(), "r");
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
