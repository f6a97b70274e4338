/*
 * Checks the notes a viewer types on course pages, from the text held in memory to the web page
 * that lists them. A CourseNotes belongs to one course: write() records a change, unwritten()
 * hands out the changes still to be saved, written() is told which of them reached the file, and
 * take() brings in the file's notes. withChanges() merges such changes into the notes of a file
 * that courses share. notePageFor() finds the page a note is filed under and pageShowingNote() the
 * page to open for it, while notesInCourseOrder() prepares the entries that notesListPage() shows.
 */
#include "CourseNotes.h"
#include "NotePages.h"
#include "NotesList.h"

#include <gtest/gtest.h>

using namespace halcyra;
using Outcome = CourseNotes::Outcome;

namespace {

// One course is an address and the other a folder. A note carries its course beside its page name,
// so the same page name in both must stay two notes.
const std::string kCourse = "https://course.example.com/zr_cbt/zr/";
const std::string kOther = "/srv/second";

} // namespace

TEST(CourseNotes, WritingKeepsChangesAndRemovesAnEmptiedNote) {
    CourseNotes notes(kCourse);
    struct Step {
        const char* text;
        Outcome outcome;
        bool noteAfter;
    } steps[] = {
        {"", Outcome::Unchanged, false}, // nothing typed on a page without a note
        {"A", Outcome::Kept, true},         {"Ask", Outcome::Kept, true},
        {"Ask", Outcome::Unchanged, true},  // the same text again
        {" \n\t", Outcome::Removed, false}, // only white space: no note
        {"", Outcome::Unchanged, false},    {"again", Outcome::Kept, true},
        {"", Outcome::Removed, false},
    };
    // The steps run in order on one object, so each outcome depends on the note the step before
    // left: "A", "Ask" and "Ask" again give Kept, Kept and Unchanged.
    for (const Step& s : steps) {
        EXPECT_EQ(notes.write("zr020005.zr", "Ohm's law", s.text), s.outcome) << s.text;
        EXPECT_EQ(notes.on("zr020005.zr") != nullptr, s.noteAfter) << s.text;
    }
    // Text over the limit is turned down whole, not shortened, and records no change: the one
    // entry counted below is still the removal.
    EXPECT_EQ(notes.write("zr020005.zr", "Ohm's law", std::string(10001, 'x')), Outcome::TooLong);
    // A page name that climbs out of the course folder is refused whatever its text, and it too
    // adds nothing to unwritten().
    EXPECT_EQ(notes.write("../x.zr", "", "x"), Outcome::Refused);
    // The removal is a change the file is still to hear of.
    ASSERT_EQ(notes.unwritten().size(), 1u);
    // A change without a note stands for a removal. The eight writes above leave this single
    // entry, because unwritten() holds the latest state of a page and not its history.
    EXPECT_FALSE(notes.unwritten()[0].note.has_value());
}

// A change made while the write of an earlier one was under way stays to be written; the file's
// notes are taken for every page but those.
TEST(CourseNotes, AChangeMadeDuringAWriteStaysUnwrittenAndTheFileCannotUndoIt) {
    CourseNotes notes(kCourse);
    notes.write("zr010003.zr", "Electric shock", "first");
    notes.write("zr020005.zr", "Ohm's law", "kept");
    // A copy of the two changes as they stood when the write began; the next line alters one of
    // those pages behind its back.
    const auto inFlight = notes.unwritten();
    notes.write("zr010003.zr", "Electric shock", "first, then more");
    // written() must match the change and not just the page name. Clearing zr010003.zr by name
    // would drop "first, then more" before it was ever saved.
    notes.written(inFlight);
    ASSERT_EQ(notes.unwritten().size(), 1u);
    EXPECT_EQ(notes.unwritten()[0].page, "zr010003.zr");
    EXPECT_EQ(notes.unwritten()[0].note->text, "first, then more");

    // The file as the write left it, plus a note another viewer of the course wrote meanwhile.
    notes.take({{kCourse, "zr010003.zr", "Electric shock", "first"},
                {kCourse, "zr020005.zr", "Ohm's law", "kept"},
                {kCourse, "zr030004.zr", "Resistors in parallel", "from the other viewer"},
                {kOther, "zr010003.zr", "", "another course's"}});
    // The file still says "first", but this page has an unwritten change, so take() leaves the
    // viewer's text alone.
    EXPECT_EQ(notes.on("zr010003.zr")->text, "first, then more");
    EXPECT_EQ(notes.on("zr030004.zr")->text, "from the other viewer");
    // Three and not four: the other course's note is left out although its page name is one of
    // this course's.
    EXPECT_EQ(notes.all().size(), 3u);
    // A page the other viewer emptied goes here too, unless it has a change of this viewer's.
    notes.take({{kCourse, "zr030004.zr", "Resistors in parallel", "from the other viewer"}});
    // Both pages are missing from the file this time. zr020005.zr was reported as written, so its
    // absence means it was removed elsewhere; zr010003.zr still waits to be written and stays.
    EXPECT_EQ(notes.on("zr020005.zr"), nullptr);
    EXPECT_NE(notes.on("zr010003.zr"), nullptr);
}

TEST(CourseNotes, AWriteChangesOnlyTheCoursesChangedPages) {
    const std::vector<Note> file = {
        {kCourse, "zr010003.zr", "", "stays"},
        {kCourse, "zr020005.zr", "", "changed"},
        {kCourse, "zr030004.zr", "", "removed"},
        {kOther, "zr020005.zr", "", "another course's, on the same page"},
    };
    // One change of each kind: a note replaced, a note removed and a note on a page that had none.
    const std::vector<CourseNotes::Change> changes = {
        {"zr020005.zr", Note{kCourse, "zr020005.zr", "Ohm's law", "changed again"}, 4},
        {"zr030004.zr", std::nullopt, 5},
        {"zr040003.zr", Note{kCourse, "zr040003.zr", "", "new"}, 6},
    };
    // The course is passed separately because a removal holds no note and so names no course.
    std::vector<Note> after = withChanges(file, kCourse, changes);
    // Sorting by text, which differs in all four notes, makes the comparison independent of the
    // order withChanges() returns.
    std::sort(after.begin(), after.end(),
              [](const Note& a, const Note& b) { return a.text < b.text; });
    EXPECT_EQ(after, (std::vector<Note>{
                         {kOther, "zr020005.zr", "", "another course's, on the same page"},
                         {kCourse, "zr020005.zr", "Ohm's law", "changed again"},
                         {kCourse, "zr040003.zr", "", "new"},
                         {kCourse, "zr010003.zr", "", "stays"},
                     }));
}

TEST(NotePages, ALayoutsNoteBelongsToItsStartPageAndTriggerPagesTakeNone) {
    // The two digits of a layout name choose the module: mod01g.zr gives zr010001.zr, and
    // obj12c.zr gives zr120002.zr. An empty optional means the page takes no note.
    const struct {
        const char* onShow;
        std::optional<std::string> notePage;
    } cases[] = {
        {"zr030004.zr", "zr030004.zr"},
        {"mod01g.zr", "zr010001.zr"},
        {"mod14a.zr", "zr140001.zr"},
        {"obj12c.zr", "zr120002.zr"},
        {"zr010001.zr", "zr010001.zr"},
        {"mod15c.zr", "mod15c.zr"}, // no start page beyond module 14
        {"modules.zr", "modules.zr"},
        {"zrg.zr", "zra.zr"},
        {"zrk.zr", "zra.zr"},
        {"zrcrb.zr", "zrcrb.zr"},
        {"title.zr", std::nullopt},
        {"fig0301.zr", std::nullopt},
        {"v0102.zr", std::nullopt},
        {"search.zr", std::nullopt},
        {"index.zr", std::nullopt},
        {"hist.zr", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(notePageFor(c.onShow), c.notePage) << c.onShow;
    // The way back for the contents page: 7 picks zrg.zr, g being the seventh letter, and 0 leaves
    // zra.zr as it is.
    EXPECT_EQ(pageShowingNote("zra.zr", 7), "zrg.zr");
    EXPECT_EQ(pageShowingNote("zra.zr", 0), "zra.zr");
    // Other pages ignore the number, so this is no exact inverse of notePageFor(), which also
    // leads mod01g.zr here.
    EXPECT_EQ(pageShowingNote("zr010001.zr", 7), "zr010001.zr");
}

TEST(NotesList, NotesComeInTheCoursesOrderUnderItsTitles) {
    const std::vector<PageInList> pageList = {
        {"zr010001.zr", "Module 1: Working Safely"},
        {"zr010003.zr", "Electric shock"},
        {"zr030004.zr", "Resistors in parallel"},
        {"zr040003.zr", "  "},
        {"zra.zr", "Contents"},
    };
    const std::vector<Note> notes = {
        {kCourse, "zr030004.zr", "old title", "third"},
        {kCourse, "zrnew2.zr", "A page added since", "unlisted b"},
        {kCourse, "zr010001.zr", "", "first"},
        {kCourse, "zr040003.zr", "Magnetic fields", "listed without a title"},
        {kCourse, "zrnew1.zr", "", "unlisted a"},
        {kCourse, "zr010003.zr", "", "second"},
    };
    // The list's title wins over the note's, so "old title" gives way; a blank one falls back to
    // the note's, and if that is empty too, to the page name. Unlisted pages follow the listed
    // ones, sorted by name, and zra.zr has no entry because it has no note.
    EXPECT_EQ(notesInCourseOrder(notes, pageList),
              (std::vector<ListedNote>{
                  {"zr010001.zr", "Module 1: Working Safely", "first"},
                  {"zr010003.zr", "Electric shock", "second"},
                  {"zr030004.zr", "Resistors in parallel", "third"},
                  {"zr040003.zr", "Magnetic fields", "listed without a title"},
                  {"zrnew1.zr", "zrnew1.zr", "unlisted a"},
                  {"zrnew2.zr", "A page added since", "unlisted b"},
              }));
    // No page list at all: by name, with the titles the pages had.
    const auto unlisted = notesInCourseOrder(notes, {});
    EXPECT_EQ(unlisted[0].page, "zr010001.zr");
    EXPECT_EQ(unlisted[0].title, "zr010001.zr");
    EXPECT_EQ(unlisted[2].title, "old title");
}

// The page is the viewer's: whatever a note or a title holds is text, never markup or script.
TEST(NotesList, ThePageShowsNotesAsTextAndLinksEachToItsPage) {
    const std::string html =
        notesListPage({{"zr020005.zr", "Ohm's <law>", "<script>alert(1)</script>\n& \"quotes\""},
                       {"zra.zr", "Contents", "on the contents page"},
                       {"c01/a page.zr", "Spaced", "x"}},
                      "http://127.0.0.1:8080/zr_cbt/zr/", 7);
    EXPECT_NE(html.find("<title>Your notes on the course</title>"), std::string::npos);
    // This policy lets the page load nothing and run no script, a second barrier behind the
    // escaping.
    EXPECT_NE(html.find("default-src 'none'"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    // The ampersand must be escaped before or apart from the other characters, or &lt; would turn
    // into &amp;lt;. The line break is kept.
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;\n&amp; &quot;quotes&quot;"),
              std::string::npos);
    EXPECT_NE(html.find("Ohm&#39;s &lt;law&gt;"), std::string::npos);
    EXPECT_NE(html.find("href=\"http://127.0.0.1:8080/zr_cbt/zr/zr020005.zr\""), std::string::npos);
    // The 7 passed above goes through the contents page's mapping, so the note filed under zra.zr
    // links to zrg.zr.
    EXPECT_NE(html.find("href=\"http://127.0.0.1:8080/zr_cbt/zr/zrg.zr\""), std::string::npos);
    // The space is encoded but the slash is not, which keeps the subfolder in the path.
    EXPECT_NE(html.find("href=\"http://127.0.0.1:8080/zr_cbt/zr/c01/a%20page.zr\""),
              std::string::npos);
    EXPECT_NE(html.find("3 notes"), std::string::npos);
    EXPECT_NE(notesListPage({}, "http://x/", 1).find("no notes on this course yet"),
              std::string::npos);
}
