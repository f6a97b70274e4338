#include "ContinueBar.h"
#include "NotePanel.h"
#include "NotesFormat.h"
#include "PageNotes.h"
#include "ViewerFixture.h"
#include "XKeys.h"

#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>

using namespace halcyra;
using halcyra::test::waitUntil;
using halcyra::test::xdotool;

// The trainee's own notes on the pages, typed as the X server delivers the keys, kept from one
// session of the course to the next.
class NotesTest : public test::ViewerFixture {
protected:
    NotesTest() { keptZoom = {.stateFile = statePath(), .settingsFile = {}, .course = course()}; }

    std::string statePath() const { return home.path().toStdString() + "/state/state.ini"; }
    std::string notesPath() const { return home.path().toStdString() + "/state/notes.txt"; }

    ViewerWindow* startSession() {
        ViewerWindow* v = makeViewer(course());
        openOnContents(*v);
        EXPECT_TRUE(waitUntil([&] { return v->isActiveWindow(); }, 10000));
        return v;
    }

    void turnTo(ViewerWindow& v, const std::string& page) {
        v.navigate(course() + page);
        ASSERT_TRUE(waitUntil([&] { return settledOn(v, page); })) << v.currentPage();
    }

    static NotePanel& panel(ViewerWindow& v) { return v.notes().panel(); }
    static bool pageHasKeys(ViewerWindow& v) {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == v.browser() || v.browser()->isAncestorOf(focus));
    }

    // The notes as the file holds them.
    static QStringList listed(ViewerWindow& v, const char* what) {
        return evaluate(v, QString("Array.from(document.querySelectorAll('%1'), (e) => "
                                   "e.textContent).join('|')")
                               .arg(what))
            .toString()
            .split('|', Qt::SkipEmptyParts);
    }
    bool listOnShow(ViewerWindow& v) const {
        return v.notes().listOnShow() && !v.browser()->page()->isLoading();
    }

    std::vector<Note> notesInFile() const {
        std::ifstream in(notesPath(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return parseNotesFile(s.str()).notes;
    }
};

// A note typed on a page, line ends and scripts beyond Latin, is there as it was typed when the
// page is opened in the next session; the panel opens by itself with it, and the page keeps the
// keys. Escape gives the keys back to the page.
TEST_F(NotesTest, ANoteIsKeptAsTypedAndShownWithItsPageInTheNextSession) {
    ViewerWindow* v = startSession();
    turnTo(*v, "zr020005.zr");
    EXPECT_TRUE(panel(*v).isHidden());
    const int pageTop = v->browser()->y();

    xdotool({"key", "alt+o"});
    ASSERT_TRUE(waitUntil([&] { return panel(*v).hasKeys(); }, 5000));
    EXPECT_GT(v->browser()->y(), panel(*v).geometry().bottom()); // the page makes room
    xdotool({"type", "--delay", "20", "Ask the instructor"});
    xdotool({"key", "Return"});
    xdotool({"type", "--delay", "80", "Ω = V/I — закон Ома, 欧姆定律"});
    const QString typed = "Ask the instructor\nΩ = V/I — закон Ома, 欧姆定律";
    ASSERT_TRUE(waitUntil([&] { return panel(*v).text() == typed; }, 10000))
        << panel(*v).text().toStdString();

    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitUntil([&] { return panel(*v).isHidden() && pageHasKeys(*v); }, 5000));
    EXPECT_EQ(v->browser()->y(), pageTop);
    xdotool({"key", "Next"}); // the keys are the page's again
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020006.zr"); })) << v->currentPage();
    windows.reset();

    const std::vector<Note> kept = notesInFile();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].page, "zr020005.zr");
    EXPECT_EQ(QString::fromStdString(kept[0].text), typed);

    v = startSession();
    EXPECT_TRUE(panel(*v).isHidden()); // the contents page has no note
    turnTo(*v, "zr020005.zr");
    ASSERT_TRUE(waitUntil([&] { return panel(*v).isVisible(); }, 3000));
    EXPECT_EQ(panel(*v).text(), typed);
    EXPECT_EQ(panel(*v).box()->toPlainText(), typed);
    EXPECT_TRUE(pageHasKeys(*v));
    EXPECT_EQ(panel(*v).accessibleName(), "Note on this page");
}

// Notes written on three pages in another order are listed in the course's order, by the titles
// of its page list (a module's page under its module's title); the list is no visit and no page
// to continue with, Back leaves it for the page before (no new visit either), a title opens its
// page, and a note emptied is gone from it.
TEST_F(NotesTest, AllNotesAreListedInTheCoursesOrderAndAnEmptiedNoteIsGone) {
    ViewerWindow* v = startSession();
    const auto writeNote = [&](const std::string& page, const std::string& shown,
                               const char* text) {
        turnTo(*v, page);
        ASSERT_TRUE(waitUntil([&] { return settledOn(*v, shown); })) << v->currentPage();
        xdotool({"key", "alt+o"});
        ASSERT_TRUE(waitUntil([&] { return panel(*v).hasKeys(); }, 5000));
        xdotool({"type", "--delay", "20", text});
        ASSERT_TRUE(waitUntil([&] { return panel(*v).text() == text; }, 5000));
        xdotool({"key", "Escape"});
        ASSERT_TRUE(waitUntil([&] { return panel(*v).isHidden(); }, 5000));
    };
    writeNote("zr030004.zr", "zr030004.zr", "third in the course");
    writeNote("zr010001.zr", "mod01g.zr", "first: the module page");
    writeNote("zr010003.zr", "zr010003.zr", "second");
    const std::string history = historyBytes();

    xdotool({"key", "ctrl+alt+o"});
    ASSERT_TRUE(waitUntil([&] { return listOnShow(*v); }, 10000));
    EXPECT_EQ(listed(*v, "h2"),
              (QStringList{"Module 1: Working Safely with Electricity",
                           "Electric shock and the human body", "Resistors in parallel"}));
    EXPECT_EQ(listed(*v, ".note"),
              (QStringList{"first: the module page", "second", "third in the course"}));
    EXPECT_EQ(v->browser()->title(), "Your notes on the course");
    EXPECT_TRUE(panel(*v).isHidden());
    EXPECT_EQ(historyBytes(), history);

    xdotool({"key", "alt+b"});
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr010003.zr"); })) << v->currentPage();
    EXPECT_EQ(historyBytes(), history); // the page the trainee was on: no new visit
    ASSERT_TRUE(waitUntil([&] { return panel(*v).isVisible(); }, 3000));
    EXPECT_EQ(panel(*v).text(), "second");

    // Emptied: the note goes.
    xdotool({"key", "alt+o"}); // the panel on show takes the keys
    ASSERT_TRUE(waitUntil([&] { return panel(*v).hasKeys(); }, 5000));
    xdotool({"key", "ctrl+a", "BackSpace"});
    ASSERT_TRUE(waitUntil([&] { return panel(*v).text().isEmpty(); }, 5000));
    xdotool({"key", "alt+o"}); // and gives them back
    ASSERT_TRUE(waitUntil([&] { return panel(*v).isHidden() && pageHasKeys(*v); }, 5000));

    xdotool({"key", "ctrl+alt+o"});
    ASSERT_TRUE(waitUntil([&] { return listOnShow(*v); }, 10000));
    EXPECT_EQ(listed(*v, "h2"),
              (QStringList{"Module 1: Working Safely with Electricity", "Resistors in parallel"}));
    EXPECT_EQ(notesInFile().size(), 2u);

    // A title opens its page, as a visit.
    const QVariant box = evaluate(*v, "(() => { const r = document.querySelectorAll('h2 a')[1]"
                                      ".getBoundingClientRect(); return [r.x + 8, r.y + r.height "
                                      "/ 2]; })()");
    const QVariantList xy = box.toList();
    ASSERT_EQ(xy.size(), 2);
    const QPoint at =
        v->browser()->mapToGlobal(QPoint(int(xy[0].toDouble() * v->browser()->zoomFactor()),
                                         int(xy[1].toDouble() * v->browser()->zoomFactor())));
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr030004.zr"); })) << v->currentPage();
    EXPECT_EQ(historyBytes(), history + "\"zr030004.zr\"\r\n");
    EXPECT_EQ(panel(*v).text(), "third in the course");

    // A session that ended on the list offers the page before it.
    xdotool({"key", "ctrl+alt+o"});
    ASSERT_TRUE(waitUntil([&] { return listOnShow(*v); }, 10000));
    windows.reset();
    v = startSession();
    ASSERT_TRUE(v->continueBar().offered());
    EXPECT_EQ(v->continueBar().continueButton()->text(), "Continue with Resistors in parallel");
}

// The page's menu of a right click, through the X server: "Note on this page..." opens the panel
// with the keys, "All notes" the list, where no note can be written.
TEST_F(NotesTest, ThePagesMenuOpensTheNoteAndTheList) {
    ViewerWindow* v = startSession();
    turnTo(*v, "zr040003.zr");
    const QPoint onPage = v->browser()->mapToGlobal(v->browser()->rect().center());
    const auto choose = [&](const QString& text) -> bool {
        xdotool(
            {"mousemove", QString::number(onPage.x()), QString::number(onPage.y()), "click", "3"});
        QMenu* menu = nullptr;
        if (!waitUntil(
                [&] {
                    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    return menu && menu->isVisible();
                },
                5000))
            return false;
        for (QAction* a : menu->actions())
            if (a->text() == text) {
                if (!a->isEnabled()) {
                    xdotool({"key", "Escape"});
                    return false;
                }
                const QPoint at = menu->mapToGlobal(menu->actionGeometry(a).center());
                xdotool(
                    {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
                return true;
            }
        return false;
    };
    ASSERT_TRUE(choose("Note on this page..."));
    ASSERT_TRUE(waitUntil([&] { return panel(*v).hasKeys(); }, 5000));
    xdotool({"type", "--delay", "20", "from the menu"});
    ASSERT_TRUE(waitUntil([&] { return panel(*v).text() == "from the menu"; }, 5000));

    ASSERT_TRUE(choose("All notes"));
    ASSERT_TRUE(waitUntil([&] { return listOnShow(*v); }, 10000));
    EXPECT_EQ(listed(*v, ".note"), QStringList{"from the menu"});
    EXPECT_FALSE(choose("Note on this page...")); // the list is no page of the course
    EXPECT_TRUE(waitUntil([&] { return !QApplication::activePopupWidget(); }, 3000));
    EXPECT_TRUE(panel(*v).isHidden());
}

// More than a note holds is not taken, and the panel says so: a paste that would go beyond the
// limit keeps what fits, no character cut in two.
TEST_F(NotesTest, MoreThanANoteHoldsIsRefusedWithAWord) {
    ViewerWindow* v = startSession();
    turnTo(*v, "zr020005.zr");
    xdotool({"key", "alt+o"});
    ASSERT_TRUE(waitUntil([&] { return panel(*v).hasKeys(); }, 5000));
    const QString almost(9998, QChar('x'));
    QApplication::clipboard()->setText(almost);
    xdotool({"key", "ctrl+v"});
    ASSERT_TRUE(waitUntil([&] { return panel(*v).text().size() == 9998; }, 5000));
    EXPECT_TRUE(panel(*v).state()->text().isEmpty() || panel(*v).state()->text() == "Kept.");

    const QString plug = QString::fromUtf8("\xF0\x9F\x94\x8C"); // beyond the first plane
    QApplication::clipboard()->setText(plug + plug + plug);
    xdotool({"key", "ctrl+v"});
    ASSERT_TRUE(waitUntil([&] { return panel(*v).text() == almost + plug + plug; }, 5000))
        << panel(*v).text().size();
    EXPECT_EQ(panel(*v).state()->text(),
              "A note holds at most 10,000 characters: the rest was not taken.");
    xdotool({"key", "BackSpace"}); // fits again: the word goes
    ASSERT_TRUE(waitUntil([&] { return panel(*v).text() == almost + plug; }, 5000));
    EXPECT_NE(panel(*v).state()->text(),
              "A note holds at most 10,000 characters: the rest was not taken.");
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitUntil([&] { return panel(*v).isHidden(); }, 5000));
    ASSERT_TRUE(waitUntil([&] { return notesInFile().size() == 1; }, 5000));
    EXPECT_EQ(QString::fromStdString(notesInFile()[0].text), almost + plug);
}

// Two courses of one user, one state folder: each course has its own notes, on the same page too,
// and keeps them when the other writes.
TEST_F(NotesTest, TwoCoursesKeepTheirNotesApart) {
    const std::string first = course(), second = "/srv/courses/the-second-course";
    const auto session = [&](const std::string& named) {
        keptZoom.course = named;
        ViewerWindow* v = startSession();
        turnTo(*v, "zr020005.zr");
        return v;
    };
    ViewerWindow* v = session(first);
    xdotool({"key", "alt+o"});
    ASSERT_TRUE(waitUntil([&] { return panel(*v).hasKeys(); }, 5000));
    xdotool({"type", "--delay", "20", "first course"});
    ASSERT_TRUE(waitUntil([&] { return panel(*v).text() == "first course"; }, 5000));
    windows.reset();

    v = session(second);
    EXPECT_TRUE(panel(*v).isHidden());
    xdotool({"key", "alt+o"});
    ASSERT_TRUE(waitUntil([&] { return panel(*v).hasKeys(); }, 5000));
    EXPECT_TRUE(panel(*v).text().isEmpty());
    xdotool({"type", "--delay", "20", "second course"});
    ASSERT_TRUE(waitUntil([&] { return panel(*v).text() == "second course"; }, 5000));
    xdotool({"key", "ctrl+alt+o"});
    ASSERT_TRUE(waitUntil([&] { return listOnShow(*v); }, 10000));
    EXPECT_EQ(listed(*v, ".note"), QStringList{"second course"});
    windows.reset();

    v = session(first);
    ASSERT_TRUE(waitUntil([&] { return panel(*v).isVisible(); }, 3000));
    EXPECT_EQ(panel(*v).text(), "first course");
    EXPECT_EQ(notesInFile().size(), 2u);
}
