#include "DataFiles.h"
#include "Fakes.h"
#include "FileExists.h"

#include <filesystem>
#include <sys/stat.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace halcyra;

namespace {

struct ChildReport {
    int outcome = -1;
    long maxRssKb = -1;
};

// Reads the words file in a child process, so that its peak memory is the reading's alone.
ChildReport readWordsInChild(const std::string& path) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::ifstream in(path, std::ios::binary);
        WordTable words;
        ChildReport report;
        report.outcome = static_cast<int>(readWordsTable(in, words, true));
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        report.maxRssKb = usage.ru_maxrss;
        (void)!::write(fds[1], &report, sizeof report);
        ::_exit(0);
    }
    ::close(fds[1]);
    ChildReport report;
    (void)!::read(fds[0], &report, sizeof report);
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    return report;
}

} // namespace

TEST(DataFileLimits, ATwoGigabyteWordsFileIsReadInBoundedMemory) {
    char dir[] = "/tmp/halcyra-words-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/words.zr";
    {
        // A few real records, then 2 GB without a single line end (a sparse file: no disk used).
        std::ofstream out(path, std::ios::binary);
        out << "MOTOR\t1\t2\t\r\nRELAY\t3\t\r\n";
    }
    ASSERT_EQ(::truncate(path.c_str(), 2LL * 1024 * 1024 * 1024), 0);

    const ChildReport report = readWordsInChild(path);
    EXPECT_EQ(report.outcome, static_cast<int>(ReadOutcome::Complete));
    EXPECT_GT(report.maxRssKb, 0);
    EXPECT_LT(report.maxRssKb, 256 * 1024) << "peak memory in KB";
    std::remove(path.c_str());
    ::rmdir(dir);
}

// A data file that is there but cannot be opened is a failed read; a folder where a data file
// belongs is no data file. The reader runs as an ordinary user, since the superuser opens anything.
TEST(DataFileAccess, AnUnreadableFileFailsAndAFolderIsNoFile) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("access-" + std::to_string(::getpid()));
    fs::create_directories(dir / "history.zr");
    ::chmod(dir.c_str(), 0755);
    const fs::path words = dir / "words.zr";
    std::ofstream(words) << "motor\t1\t\r\n";
    ::chmod(words.c_str(), 0600);
    if (::geteuid() == 0)
        ::chown(words.c_str(), 0, 0);

    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && ::setuid(65534) != 0)
            ::_exit(10);
        WordTable table;
        const ReadOutcome outcome = readDataFile(
            words.string(), [&](std::istream& in) { return readWordsTable(in, table, false); });
        ::_exit(outcome == ReadOutcome::Failed ? 0 : 1);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    WordTable table;
    EXPECT_EQ(readDataFile((dir / "missing.zr").string(),
                           [&](std::istream& in) { return readWordsTable(in, table, false); }),
              ReadOutcome::Failed);

    test::ScriptedBoxes boxes;
    int ended = 0;
    EXPECT_FALSE(fileExists((dir / "history.zr").string(), boxes, [&] { ++ended; }));
    EXPECT_TRUE(fileExists(words.string(), boxes, [&] { ++ended; }));
    EXPECT_EQ(probePath((dir / "history.zr").string()),
              ProbeResult::Found); // a folder, as folders go
    EXPECT_TRUE(boxes.shown.empty());
    fs::remove_all(dir);
}
