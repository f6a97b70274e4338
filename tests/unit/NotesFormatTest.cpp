#include "NotesFormat.h"
#include "CourseNotes.h"
#include "NoteText.h"

#include <gtest/gtest.h>

using namespace halcyra;

namespace {

const std::string kCourse = "https://course.example.com/zr_cbt/zr/";

std::string repeated(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

std::vector<Note> sorted(std::vector<Note> notes) {
    std::sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) {
        return std::tie(a.course, a.page) < std::tie(b.course, b.page);
    });
    return notes;
}

const std::vector<Note> kThree = {
    {kCourse, "zr010003.zr", "Electric shock and the human body", "Ask the instructor"},
    {kCourse, "zr020005.zr", "Ohm's law", "V = I \xC3\x97 R\nthe one I forget"},
    {kCourse, "zr030004.zr", "Resistors in parallel", "1/R = 1/R1 + 1/R2"},
};

} // namespace

// Whatever a trainee types comes back byte for byte: any script, every kind of line end, a text
// that looks like the file's own records, a note of the full size, notes of two courses on one
// page.
TEST(NotesFormat, EveryNoteComesBackAsItWasTyped) {
    const std::string other = "/srv/courses/second";
    const std::vector<Note> notes = {
        {kCourse, "zr020005.zr", "Ohm's law",
         "\xCE\xA9 = V/I \xE2\x80\x94 \xD0\xB7\xD0\xB0\xD0\xBA\xD0\xBE\xD0\xBD \xD0\x9E\xD0\xBC\xD0"
         "\xB0, \xE6\xAC\xA7\xE5\xA7\x86\xE5\xAE\x9A\xE5\xBE\x8B \xF0\x9F\x94\x8C \xD8\xA7\xD9\x84"
         "\xD9\x82\xD8\xA7\xD9\x86\xD9\x88\xD9\x86"},
        {kCourse, "zr010003.zr", "", "line one\nline two\n"},
        {kCourse, "zr010004.zr", "Safe isolation", "crlf\r\nends\r\n\r\n"},
        {kCourse, "zr010005.zr", "Protective devices", "cr\rends\rand\xE2\x80\xA8separators"},
        {kCourse, "zr010006.zr", "PPE", "\nnote 1 1 1 1 00000000\nlooks like a record\n"},
        {kCourse, "zr010007.zr", "\xD0\x9E\xD0\xB1\xD0\xB7\xD0\xBE\xD1\x80",
         repeated("\xF0\x9F\x94\x8C", kNoteCharacterLimit)},
        {kCourse, "c01/zr010008.zr", "In a folder", " spaces kept \t"},
        {other, "zr020005.zr", "Ohm's law", "the other course's note"},
    };
    for (const Note& n : notes)
        EXPECT_TRUE(keepableNote(n)) << n.page;
    const std::string file = formatNotesFile(notes);
    const ReadNotes read = parseNotesFile(file);
    EXPECT_EQ(read.state, ReadNotes::State::Whole);
    EXPECT_EQ(read.notes, sorted(notes));
    EXPECT_EQ(formatNotesFile(read.notes), file); // the same bytes written again
    EXPECT_TRUE(file.starts_with("halcyra-notes 1\nnote "));
}

TEST(NotesFormat, TheSizeOfANoteIsCountedInCharactersOfAnyScript) {
    struct Case {
        std::string text;
        bool keepable;
    } cases[] = {
        {repeated("a", kNoteCharacterLimit), true},
        {repeated("a", kNoteCharacterLimit + 1), false},
        {repeated("\xD0\xAF", kNoteCharacterLimit), true},         // two bytes each
        {repeated("\xE6\xAC\xA7", kNoteCharacterLimit), true},     // three
        {repeated("\xF0\x9F\x94\x8C", kNoteCharacterLimit), true}, // four, beyond the first plane
        {repeated("\xF0\x9F\x94\x8C", kNoteCharacterLimit) + "a", false},
        {"", false}, // an empty note is no note
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keepableNote({kCourse, "zr010003.zr", "", c.text}), c.keepable)
            << characterCount(c.text) << " characters";
    }
    EXPECT_EQ(characterCount("\xCE\xA9\xE6\xAC\xA7\xF0\x9F\x94\x8C!"), 4u);
}

// A file cut short anywhere (a disk that lost its end) never loses a whole note before the cut,
// and never yields a note that was not written.
TEST(NotesFormat, AFileCutShortAnywhereKeepsEveryWholeNoteBeforeTheCut) {
    const std::string file = formatNotesFile(kThree);
    std::vector<std::size_t> ends;
    for (std::size_t at = file.find("\nnote "); at != std::string::npos;
         at = file.find("\nnote ", at + 1))
        ends.push_back(at + 1);
    ends.push_back(file.size());
    ends.erase(ends.begin()); // the end of each record
    for (std::size_t cut = 0; cut < file.size(); ++cut) {
        const ReadNotes read = parseNotesFile(std::string_view(file).substr(0, cut));
        const auto whole = static_cast<std::size_t>(
            std::count_if(ends.begin(), ends.end(), [&](std::size_t end) { return end <= cut; }));
        ASSERT_EQ(read.notes.size(), whole) << "cut at " << cut;
        for (std::size_t i = 0; i < whole; ++i)
            EXPECT_EQ(read.notes[i], kThree[i]) << "cut at " << cut;
    }
}

// A damaged record is left out and marks the file damaged; every whole record around it is read.
TEST(NotesFormat, DamageCostsOnlyTheDamagedRecord) {
    const std::string whole = formatNotesFile(kThree);
    const auto changed = [&](std::size_t at) {
        std::string f = whole;
        f[at] ^= 0x20;
        return f;
    };
    const std::size_t secondText = whole.find("the one I forget");
    const std::size_t secondRecord = whole.rfind("note ", secondText);
    const std::string afterHeader = whole.substr(whole.find('\n') + 1);
    // Records whose check sums fit but whose pages would lead out of the course's folder.
    const std::string outside = formatNotesFile({kThree[0],
                                                 {kCourse, "../outside.zr", "", "x"},
                                                 {kCourse, "/etc/passwd", "", "x"},
                                                 {kCourse, "zr01/../../x.zr", "", "x"},
                                                 {kCourse, "zr\"x.zr", "", "x"}});
    struct Case {
        const char* what;
        std::string file;
        std::vector<Note> expected;
        ReadNotes::State state;
    } cases[] = {
        {"a byte of the second text changed",
         changed(secondText),
         {kThree[0], kThree[2]},
         ReadNotes::State::Damaged},
        {"a byte of the second record's line changed",
         changed(secondRecord + 6),
         {kThree[0], kThree[2]},
         ReadNotes::State::Damaged},
        {"the first line damaged", "halcyra-notez 1\n" + afterHeader, kThree,
         ReadNotes::State::Damaged},
        {"bytes after the last record", whole + std::string("\0\0garbage", 9), kThree,
         ReadNotes::State::Damaged},
        {"garbage only",
         "\x7F"
         "ELF\x02\x01",
         {},
         ReadNotes::State::Damaged},
        {"lengths beyond the file",
         "halcyra-notes 1\nnote 9999999 1 1 1 00000000\nx\n",
         {},
         ReadNotes::State::Damaged},
        {"an empty file", "", {}, ReadNotes::State::Whole},
        {"a newer version's file", "halcyra-notes 2\n" + afterHeader, {}, ReadNotes::State::Newer},
        {"pages that lead out of the course", outside, {kThree[0]}, ReadNotes::State::Damaged},
    };
    for (const Case& c : cases) {
        const ReadNotes read = parseNotesFile(c.file);
        EXPECT_EQ(read.notes, c.expected) << c.what;
        EXPECT_EQ(read.state, c.state) << c.what;
    }
}
