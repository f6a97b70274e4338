#include "NotesFile.h"
#include "DurableFile.h"
#include "NotesWriter.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace halcyra;
namespace fs = std::filesystem;

namespace {

const std::string kCourse = "https://course.example.com/zr_cbt/zr/";
const std::string kOther = "/srv/second";

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// The notes file in a folder of the test's own, under the state folder it lives in.
class NotesFileTest : public ::testing::Test {
protected:
    NotesFileTest() : dir(fs::temp_directory_path() / ("notes-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
    }
    ~NotesFileTest() override { fs::remove_all(dir); }

    std::string path() const { return (dir / "halcyra" / "notes.txt").string(); }

    // A viewer's notes of a course, written with one note on a page.
    static NotesFile::Written writeOne(const NotesFile& file, const std::string& course,
                                       const std::string& page, const std::string& text) {
        CourseNotes notes(course);
        notes.write(page, "", text);
        return file.write(course, notes.unwritten());
    }

    fs::path dir;
};

} // namespace

TEST_F(NotesFileTest, AWriteReplacesTheFileWholeForTheUserAlone) {
    const NotesFile file(path());
    EXPECT_TRUE(file.load().notes.empty()); // no folder, no file: no notes, no problem
    EXPECT_FALSE(file.load().problem);
    const auto written = writeOne(file, kCourse, "zr020005.zr", "V = I R\r\n");
    ASSERT_FALSE(written.problem) << *written.problem;
    const NotesFile::Loaded loaded = file.load();
    EXPECT_FALSE(loaded.problem);
    ASSERT_EQ(loaded.notes.size(), 1u);
    EXPECT_EQ(loaded.notes[0].text, "V = I R\r\n");
    EXPECT_EQ(loaded.notes, written.notes);
    struct stat st {};
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(fs::exists(path() + ".new"));
}

// Two viewers of the user's, each with the notes it read at its start: of two courses, or of two
// pages of one course. Neither write undoes the other's.
TEST_F(NotesFileTest, TwoViewersKeepEachOthersNotes) {
    const NotesFile first(path()), second(path());
    CourseNotes a(kCourse), b(kOther), c(kCourse);
    a.take(first.load().notes);
    b.take(second.load().notes);
    c.take(second.load().notes);
    a.write("zr020005.zr", "", "course A");
    b.write("zr020005.zr", "", "course B, the same page");
    c.write("zr030004.zr", "", "course A, another viewer");
    ASSERT_FALSE(first.write(kCourse, a.unwritten()).problem);
    ASSERT_FALSE(second.write(kOther, b.unwritten()).problem);
    const auto last = second.write(kCourse, c.unwritten());
    ASSERT_FALSE(last.problem);
    EXPECT_EQ(last.notes.size(), 3u);
    EXPECT_EQ(first.load().notes, last.notes);

    // The removal of one viewer's note leaves the others'.
    a.written(a.unwritten());
    a.write("zr020005.zr", "", "");
    const auto removed = first.write(kCourse, a.unwritten());
    ASSERT_FALSE(removed.problem);
    ASSERT_EQ(removed.notes.size(), 2u);
    for (const Note& n : removed.notes)
        EXPECT_NE(n.text, "course A");
}

// While another viewer writes, a write waits for it; one that cannot have its turn in time writes
// nothing and says why.
TEST_F(NotesFileTest, AWriteWaitsForTheLockAndGivesUpWithoutWriting) {
    const NotesFile waiting(path(), 50);
    ASSERT_FALSE(writeOne(waiting, kCourse, "zr010003.zr", "before").problem);
    const std::string before = bytesOf(path());
    {
        const LockAttempt other = lockFile(path() + ".lock", 0);
        ASSERT_TRUE(other.lock) << other.problem;
        const auto refused = writeOne(waiting, kCourse, "zr010003.zr", "during");
        ASSERT_TRUE(refused.problem);
        EXPECT_NE(refused.problem->find("another program holds"), std::string::npos);
        EXPECT_EQ(bytesOf(path()), before);
    }
    EXPECT_FALSE(writeOne(waiting, kCourse, "zr010003.zr", "after").problem);
}

// A file with a damaged part is set aside whole before it is written over; the notes that were
// whole go on in the new file.
TEST_F(NotesFileTest, ADamagedFileIsSetAsideBeforeTheNextWrite) {
    const NotesFile file(path());
    ASSERT_FALSE(writeOne(file, kCourse, "zr010003.zr", "whole").problem);
    const std::string damaged = bytesOf(path()) + "note 3 1 1 1 deadbeef\nabc\n";
    writeBytes(path(), damaged);
    const NotesFile::Loaded loaded = file.load();
    ASSERT_TRUE(loaded.problem);
    ASSERT_EQ(loaded.notes.size(), 1u);

    const auto written = writeOne(file, kCourse, "zr020005.zr", "new");
    ASSERT_FALSE(written.problem) << *written.problem;
    EXPECT_EQ(written.notes.size(), 2u);
    EXPECT_EQ(bytesOf(path() + ".damaged"), damaged);
    EXPECT_FALSE(file.load().problem);

    writeBytes(path(), damaged); // damaged again: the first one set aside stays
    ASSERT_FALSE(writeOne(file, kCourse, "zr020005.zr", "newer").problem);
    EXPECT_EQ(bytesOf(path() + ".damaged-2"), damaged);
    EXPECT_EQ(bytesOf(path() + ".damaged"), damaged);
}

// What this viewer cannot read it never writes over: a newer version's file, a file it cannot
// open as one.
TEST_F(NotesFileTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    const NotesFile file(path());
    fs::create_directories(dir / "halcyra");
    const std::string newer = "halcyra-notes 2\nwhatever a later version writes\n";
    writeBytes(path(), newer);
    EXPECT_TRUE(file.load().problem);
    auto refused = writeOne(file, kCourse, "zr010003.zr", "x");
    ASSERT_TRUE(refused.problem);
    EXPECT_NE(refused.problem->find("newer version"), std::string::npos);
    EXPECT_EQ(bytesOf(path()), newer);

    fs::remove(path());
    fs::create_directories(path()); // not a file: it cannot be read
    EXPECT_TRUE(file.load().problem);
    refused = writeOne(file, kCourse, "zr010003.zr", "x");
    ASSERT_TRUE(refused.problem);
    EXPECT_TRUE(fs::is_directory(path()));
}

// A viewer that died in the middle of a write leaves at most the new file's beginning beside the
// old file: the old notes are read, and the next write goes ahead.
TEST_F(NotesFileTest, AWriteCutShortLeavesTheFileBefore) {
    const NotesFile file(path());
    ASSERT_FALSE(writeOne(file, kCourse, "zr010003.zr", "older note").problem);
    writeBytes(path() + ".new", "halcyra-notes 1\nnote 5");
    const NotesFile::Loaded loaded = file.load();
    EXPECT_FALSE(loaded.problem);
    ASSERT_EQ(loaded.notes.size(), 1u);
    EXPECT_EQ(loaded.notes[0].text, "older note");
    ASSERT_FALSE(writeOne(file, kCourse, "zr020005.zr", "next").problem);
    EXPECT_EQ(file.load().notes.size(), 2u);
    EXPECT_FALSE(fs::exists(path() + ".new"));
}

// The writer writes the latest changes handed in, away from the caller, and is done when asked.
TEST_F(NotesFileTest, TheWriterWritesTheLatestChangesAndFinishesWhenAsked) {
    std::vector<std::size_t> writes;
    std::mutex m;
    CourseNotes notes(kCourse);
    {
        NotesWriter writer(NotesFile(path()), kCourse,
                           [&](const NotesFile::Written& w, const auto& changes) {
                               const std::lock_guard lock(m);
                               EXPECT_FALSE(w.problem);
                               writes.push_back(changes.size());
                           });
        for (const char* text : {"a", "ab", "abc"}) {
            notes.write("zr010003.zr", "", text);
            writer.write(notes.unwritten());
        }
        notes.write("zr020005.zr", "", "second page");
        writer.write(notes.unwritten());
        writer.finish();
        const auto kept = NotesFile(path()).load().notes;
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_EQ(kept[0].text, "abc");
    }
    const std::lock_guard lock(m);
    EXPECT_GE(writes.size(), 1u);
    EXPECT_LE(writes.size(), 4u);
    EXPECT_EQ(writes.back(), 2u);
}
