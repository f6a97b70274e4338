/*
 * Runs texts held in string streams through the readers of the page and word tables and checks
 * what the tables then answer by record number. A record's number is its place in the text,
 * counted from 1, not the number written in its first field. The outcome of a read tells a text
 * read through from one stopped at a bad record or at the record limit, and records stored before
 * such a stop stay readable. The number parser and the bounds of the page table are then checked
 * on their own.
 */
#include "DataFiles.h"
#include "ClassicNumber.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace halcyra;

namespace {

// Builds well-formed page records numbered from 1: lines(2, "p") gives 1, p1.zr, Title 1 and 2,
// p2.zr, Title 2, parted by tabs and each ended by CR LF.
std::string lines(int count, const std::string& each) {
    std::string out;
    for (int i = 1; i <= count; ++i)
        out += std::to_string(i) + "\t" + each + std::to_string(i) + ".zr\tTitle " +
               std::to_string(i) + "\r\n";
    return out;
}

ReadOutcome readFiles(const std::string& text, PageTable& t) {
    std::istringstream in(text);
    return readFilesTable(in, t);
}

} // namespace

TEST(DataFiles, FilesRecordsAndTheirQuirks) {
    PageTable t;
    const std::string text = "1\tzr010001.zr\tMotors\r\n"
                             "\r\n" // blank: counts, stores nothing
                             "12\tzr010203.zr\tA title\twith a tab\r\n"
                             "4\tzr010004.zr\r\n"            // one tab after the number
                             "nonumber\r\n"                  // no tab at all: nothing
                             " 6 \tzr010006.zr\tCaf\xE9\r\n" // Windows-1252
                             "7\tzr010007.zr\tNo end";       // no CR LF: ignored
    // The line that says 12 is the third in the text, so it is found as record 3; the first field
    // has to be a number but does not choose the slot.
    EXPECT_EQ(readFiles(text, t), ReadOutcome::Complete);
    EXPECT_EQ(t.file(1), "zr010001.zr");
    EXPECT_EQ(t.title(1), "Motors");
    EXPECT_EQ(t.file(2), "");
    EXPECT_EQ(t.file(3), "zr010203.zr");
    EXPECT_EQ(t.title(3), "A title\twith a tab");
    EXPECT_EQ(t.file(4), "");
    EXPECT_EQ(t.file(5), "");
    EXPECT_EQ(t.title(6), "Caf\xC3\xA9");
    EXPECT_EQ(t.file(7), "");
}

TEST(DataFiles, ALetterInTheFirstFieldEndsTheReading) {
    PageTable t;
    // The failing second record also hides the third, well-formed one: reading stops there and
    // does not skip ahead.
    EXPECT_EQ(readFiles("1\ta.zr\tA\r\nx\tb.zr\tB\r\n3\tc.zr\tC\r\n", t), ReadOutcome::Failed);
    EXPECT_EQ(t.file(1), "a.zr");
    EXPECT_EQ(t.file(2), "");
    EXPECT_EQ(t.file(3), "");
    EXPECT_EQ(readFiles("40000\ta.zr\tA\r\n", t), ReadOutcome::Failed); // beyond 16 bits
}

TEST(DataFiles, TheRecordLimit) {
    PageTable exact;
    EXPECT_EQ(readFiles(lines(12400, "p"), exact), ReadOutcome::Complete);
    EXPECT_EQ(exact.file(12400), "p12400.zr");
    PageTable over;
    EXPECT_EQ(readFiles(lines(12401, "p"), over), ReadOutcome::Limit);
    EXPECT_EQ(over.file(12400), "p12400.zr");
    // a 12,401st record without its CR LF is not a record: no limit
    PageTable trailing;
    EXPECT_EQ(readFiles(lines(12400, "p") + "12401\tx.zr\tX", trailing), ReadOutcome::Complete);
}

TEST(DataFiles, RecordEndsAcrossReadBlocks) {
    // The character after each CR is dropped unseen, also where a CR ends a read block.
    std::string text(64 * 1024 - 1, 'a');
    // The 65,535 letters put this CR on the last byte of a 64 KiB block, so the X it must drop is
    // the first byte of the next one. If the skip were forgotten between blocks, the second record
    // would be "Xb".
    text += "\rXb\r\n";
    std::vector<std::string> records;
    std::istringstream in(text);
    readRecords(in, [&](int, std::string_view r) {
        records.emplace_back(r);
        return true;
    });
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].size(), 64u * 1024 - 1);
    EXPECT_EQ(records[1], "b");
}

TEST(DataFiles, WordsRecords) {
    WordTable t;
    std::istringstream in("motor\t3\t7\t\r\n\r\nrelay\t4\t\r\nnotab\r\n");
    // The blank line takes number 2, so relay is word 3, and the line without a tab takes number 4
    // but stores nothing.
    EXPECT_EQ(readWordsTable(in, t, true), ReadOutcome::Complete);
    EXPECT_EQ(t.word(1), "motor");
    EXPECT_EQ(t.pages(1), "3\t7\t");
    EXPECT_EQ(t.word(2), "");
    EXPECT_EQ(t.word(3), "relay");
    EXPECT_EQ(t.word(4), "");
    WordTable wordsOnly;
    std::istringstream again("motor\t3\t7\t\r\n");
    // With false as the last argument the words are stored and their page lists stay empty.
    readWordsTable(again, wordsOnly, false);
    EXPECT_EQ(wordsOnly.word(1), "motor");
    EXPECT_EQ(wordsOnly.pages(1), "");
}

TEST(DataFiles, ClassicNumbers) {
    EXPECT_EQ(classicInt16("12"), 12);
    EXPECT_EQ(classicInt16(" -7 "), -7);
    EXPECT_EQ(classicInt16("+7"), 7);
    EXPECT_EQ(classicInt16("2.5"), 2); // halves to even
    EXPECT_EQ(classicInt16("3.5"), 4);
    EXPECT_EQ(classicInt16("32767"), 32767);
    EXPECT_FALSE(classicInt16("32768"));
    // Twenty digits are far beyond any 64-bit integer, so an overflow has to give no value, not a
    // wrapped one.
    EXPECT_FALSE(classicInt16("99999999999999999999"));
    for (const char* none : {"", " ", "1a", "-", ".", "1.2.3", "0x10"})
        EXPECT_FALSE(classicInt16(none)) << none;
    EXPECT_DOUBLE_EQ(*classicNumber(" 07 "), 7.0);
}

TEST(DataFiles, TablesAreKnownByRecordNumber) {
    PageTable t;
    t.store(3, "zr010003.zr", "Ohm");
    EXPECT_EQ(t.lastRecord(), 3);
    EXPECT_EQ(t.file(3), "zr010003.zr");
    for (int outside : {0, -1, 2, 4, 12401})
        EXPECT_EQ(t.file(outside), "") << outside;
    // One past the last slot, 12,400: the store is ignored and the last record stays 3.
    t.store(12401, "x.zr", "beyond the table");
    EXPECT_EQ(t.lastRecord(), 3);
}
