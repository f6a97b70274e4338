#include "ContinueBar.h"
#include "ReadingState.h"
#include "StateFile.h"
#include "ViewerFixture.h"
#include "XKeys.h"

#include <QDir>
#include <QFile>
#include <QListView>
#include <QPushButton>
#include <QUrl>
#include <QWebEngineProfile>

using namespace halcyra;
using halcyra::test::waitUntil;
using halcyra::test::xdotool;

// What the viewer keeps of a trainee's reading from one session of the course to the next, with
// the keys and clicks as the X server delivers them.
class ReadingTest : public test::ViewerFixture {
protected:
    ReadingTest() { keptZoom = {.stateFile = statePath(), .settingsFile = {}, .course = course()}; }

    std::string statePath() const { return home.path().toStdString() + "/state/state.ini"; }
    QByteArray stateText() const {
        QFile f(QString::fromStdString(statePath()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeState(const QByteArray& text) const {
        QDir().mkpath(home.path() + "/state");
        QFile f(QString::fromStdString(statePath()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // A session of the course: the contents page shown and active.
    ViewerWindow* startSession() {
        ViewerWindow* v = makeViewer(course());
        openOnContents(*v);
        EXPECT_TRUE(waitUntil([&] { return v->isActiveWindow(); }, 10000));
        return v;
    }

    // A session that turns to the page and ends there.
    void sessionEndingOn(const std::string& page) {
        ViewerWindow* v = startSession();
        v->navigate(course() + page);
        ASSERT_TRUE(waitUntil([&] { return settledOn(*v, page); })) << v->currentPage();
        windows.reset();
    }

    static bool offered(ViewerWindow& v) { return v.continueBar().offered(); }
    static QString offerText(ViewerWindow& v) { return v.continueBar().continueButton()->text(); }

    static void clickOn(QWidget* w) {
        const QPoint at = w->mapToGlobal(w->rect().center());
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }

    static int marksOn(ViewerWindow& v) {
        return evaluate(v, "document.querySelectorAll('mark[data-halcyra-searched]').length")
            .toInt();
    }
};

// The page on show when a session ended is offered, by its title in the course's page list, once
// the next session's contents page is shown; Alt+R opens it as a visit. The links to the pages
// opened show as visited in the next session too. Once the trainee went back to the contents page,
// nothing is offered.
TEST_F(ReadingTest, TheNextSessionOffersThePageSeenLastAndAltRContinuesThere) {
    sessionEndingOn("zr020005.zr");

    ViewerWindow* v = startSession();
    ASSERT_TRUE(offered(*v));
    EXPECT_EQ(offerText(*v), "Continue with Ohm's law");
    EXPECT_EQ(v->currentPage(), "zrg.zr"); // the contents page first, as every start
    const int pageTop = v->browser()->y();
    EXPECT_GT(pageTop, v->continueBar().geometry().bottom()); // the bar covers none of the page
    QWebEngineProfile* profile = v->browser()->page()->profile();
    EXPECT_TRUE(waitUntil(
        [&] {
            return profile->visitedLinksContainsUrl(
                QUrl(QString::fromStdString(course() + "zr020005.zr")));
        },
        5000));
    EXPECT_FALSE(
        profile->visitedLinksContainsUrl(QUrl(QString::fromStdString(course() + "zr020006.zr"))));

    xdotool({"key", "alt+r"});
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020005.zr"); })) << v->currentPage();
    EXPECT_FALSE(offered(*v));
    EXPECT_EQ(historyBytes(), "\"zr020005.zr\"\r\n");
    EXPECT_EQ(v->browser()->y(), pageTop - v->continueBar().height()); // the room given back

    xdotool({"key", "alt+c"}); // the contents page, as the trainee's own page now
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zrg.zr"); })) << v->currentPage();
    windows.reset();
    v = startSession();
    EXPECT_FALSE(offered(*v));
    xdotool({"key", "alt+r"}); // nothing to continue with: the key does nothing
    pause(300);
    EXPECT_EQ(v->currentPage(), "zrg.zr");
}

// Dismiss, clicked, hides the offer and leaves the contents page with the keys; a session left at
// once keeps the page of the one before. A page the course no longer has is not offered.
TEST_F(ReadingTest, TheOfferIsDismissedKeptOverAShortSessionAndNotMadeForAPageGone) {
    sessionEndingOn("zr030004.zr");
    ViewerWindow* v = startSession();
    ASSERT_TRUE(offered(*v));
    clickOn(v->continueBar().findChild<QPushButton*>("cmdDismiss"));
    ASSERT_TRUE(waitUntil([&] { return !offered(*v); }, 3000));
    EXPECT_EQ(v->currentPage(), "zrg.zr");
    xdotool({"key", "Next"}); // the page has the keys again
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "mod01g.zr"); })) << v->currentPage();
    windows.reset();

    // The session ended on a module's start page: offered with that page's title.
    v = startSession();
    ASSERT_TRUE(offered(*v));
    EXPECT_EQ(offerText(*v), "Continue with Module 1: Working Safely with Electricity");
    windows.reset();
    v = startSession();
    EXPECT_TRUE(offered(*v)) << "a session left at once lost the page before";
    windows.reset();

    {
        CourseState state(statePath(), course());
        state.setValue(CourseEntry::LastPage, "zr990005.zr");
        state.setValue(CourseEntry::LastTitle, "A page taken out of the course");
        ASSERT_TRUE(state.sync());
    }
    v = startSession();
    EXPECT_FALSE(offered(*v));
}

// The search window marks the pages the trainee has opened; a result opened shows the searched
// words marked on its page, until Escape or the next page.
TEST_F(ReadingTest, SearchMarksOpenedPagesAndItsWordsOnThePageOpened) {
    ViewerWindow* v = startSession();
    v->navigate(course() + "zr100006.zr");
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr100006.zr"); })) << v->currentPage();

    xdotool({"key", "alt+s"});
    SecondaryWindow* search = searchWindow();
    ASSERT_TRUE(waitUntil([&] { return search->isVisible() && search->isActiveWindow(); }));
    xdotool({"type", "--delay", "30", "ohm"});
    xdotool({"key", "Return"});
    auto* list = search->findChild<QListView*>("lbResults");
    ASSERT_TRUE(waitUntil([&] { return list->model()->rowCount() >= 3; }, 5000));
    int opened = -1, ohmsLaw = -1;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex line = list->model()->index(row, 0);
        const QString title = line.data().toString();
        const bool marked = line.data(Qt::ForegroundRole).isValid();
        if (title.startsWith("Temperature sensors"))
            opened = row;
        if (title.startsWith("Ohm's law"))
            ohmsLaw = row;
        EXPECT_EQ(marked, title.startsWith("Temperature sensors")) << title.toStdString();
        EXPECT_EQ(line.data(Qt::AccessibleDescriptionRole).toString() == "Opened before", marked);
    }
    ASSERT_GE(opened, 0);
    ASSERT_GE(ohmsLaw, 0);

    const QRect line = list->visualRect(list->model()->index(ohmsLaw, 0));
    const QPoint at = list->viewport()->mapToGlobal(line.center());
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "--repeat",
             "2", "1"});
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020005.zr") && !search->isVisible(); }))
        << v->currentPage();
    ASSERT_TRUE(waitUntil([&] { return marksOn(*v) == 2; }, 5000)) << marksOn(*v);
    EXPECT_EQ(evaluate(*v, "Array.from(document.querySelectorAll('mark[data-halcyra-searched]'),"
                           " (m) => m.textContent).join('|')")
                  .toString(),
              "Ohm's|Ohm's");
    xdotool({"key", "Escape"});
    EXPECT_TRUE(waitUntil([&] { return marksOn(*v) == 0; }, 3000));
    EXPECT_TRUE(pageText(*v).contains("Ohm's law")); // the text stays whole

    // The words are the opened result's alone: back on the page by turning pages, none is marked.
    xdotool({"key", "Prior"});
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020004.zr"); })) << v->currentPage();
    xdotool({"key", "Next"});
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020005.zr"); })) << v->currentPage();
    EXPECT_EQ(marksOn(*v), 0);
}

// The words marked are those the search found the page by, by the same rule: typed with an
// apostrophe and a comma between them, "Ohm's,law" is the two words ohm's and law, marked
// wherever the page prints them.
TEST_F(ReadingTest, TheWordsMarkedAreTheWordsTheSearchFound) {
    ViewerWindow* v = startSession();
    xdotool({"key", "alt+s"});
    SecondaryWindow* search = searchWindow();
    ASSERT_TRUE(waitUntil([&] { return search->isVisible() && search->isActiveWindow(); }));
    xdotool({"type", "--delay", "30", "Ohm's,law"});
    xdotool({"key", "Return"});
    auto* list = search->findChild<QListView*>("lbResults");
    ASSERT_TRUE(waitUntil([&] { return list->model()->rowCount() >= 1; }, 5000));
    int ohmsLaw = -1;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        if (list->model()->index(row, 0).data().toString() == "Ohm's law ")
            ohmsLaw = row;
    ASSERT_GE(ohmsLaw, 0);
    const QRect line = list->visualRect(list->model()->index(ohmsLaw, 0));
    const QPoint at = list->viewport()->mapToGlobal(line.center());
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "--repeat",
             "2", "1"});
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020005.zr") && !search->isVisible(); }))
        << v->currentPage();
    ASSERT_TRUE(waitUntil([&] { return marksOn(*v) == 4; }, 5000)) << marksOn(*v);
    EXPECT_EQ(evaluate(*v, "Array.from(document.querySelectorAll('mark[data-halcyra-searched]'),"
                           " (m) => m.textContent).join('|')")
                  .toString(),
              "Ohm's|law|Ohm's|law");
}

// A state file as an earlier version wrote it, each entry in a section of its own under the course
// escaped twice: the trainee's zoom, the page to continue with and a course folder's port survive
// the upgrade. The first entry written moves the course's entries into a section of its own, which
// names the course; another course's entries stay as they were until that course writes one.
TEST_F(ReadingTest, AnEarlierVersionsStateIsReadAndMovedIntoTheCoursesSection) {
    // How an earlier version wrote a course in a key: percent-encoded, the percent signs escaped.
    const auto earlierKey = [](const std::string& course) {
        return QUrl::toPercentEncoding(QString::fromStdString(course)).replace("%", "%25");
    };
    const QByteArray mine = earlierKey(course()), other = "%252Fsrv%252Fother%2520course";
    ASSERT_EQ(earlierKey("/srv/other course"), other);
    writeState("[LastPage]\n" + mine + "=zr020005.zr\n\n[LastTitle]\n" + mine +
               "=Ohm's law\n\n[Opened]\n" + mine + "=zrg.zr, zr020005.zr\n\n[ServedPort]\n" +
               other + "=43993\n\n[Zoom]\n" + mine + "=125\n" + other + "=90\n");
    EXPECT_EQ(readServedPort(statePath(), "/srv/other course"), 43993);

    ViewerWindow* v = startSession();
    EXPECT_EQ(v->extras().zoom(), 125);
    ASSERT_TRUE(offered(*v));
    EXPECT_EQ(offerText(*v), "Continue with Ohm's law");
    EXPECT_TRUE(v->reading().opened("zr020005.zr"));
    v->navigate(course() + "zr030004.zr");
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr030004.zr"); })) << v->currentPage();
    windows.reset(); // what is not written yet is written now

    const QByteArray text = stateText();
    const QByteArray section = "[" + courseSectionName(course()).toUtf8() +
                               "]\nCourse=" + QByteArray::fromStdString(course()) + "\n";
    EXPECT_TRUE(text.contains(section + "LastPage=zr030004.zr\n")) << text.toStdString();
    QByteArray kept = text.mid(text.indexOf(section));
    kept.truncate(kept.indexOf("\n[") < 0 ? kept.size() : kept.indexOf("\n["));
    for (const QByteArray entry : {"Zoom=125\n", "Opened=zr020005.zr, zr030004.zr, zrg.zr\n"})
        EXPECT_TRUE(kept.contains(entry)) << text.toStdString();
    EXPECT_FALSE(text.contains(mine)) << text.toStdString();
    EXPECT_TRUE(text.contains("[ServedPort]\n" + other + "=43993\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(other + "=90\n")) << text.toStdString();

    storeServedPort(statePath(), "/srv/other course", 43994);
    const QByteArray after = stateText();
    EXPECT_FALSE(after.contains(other)) << after.toStdString();
    EXPECT_TRUE(after.contains("[course-85c00063]\nCourse=/srv/other course\nServedPort=43994\n"
                               "Zoom=90\n"))
        << after.toStdString();
    EXPECT_EQ(readServedPort(statePath(), "/srv/other course"), 43994);
}

// A course's section is named by the first eight digits of the course's SHA-256, as `sha256sum`
// writes them, and found by the course it names: one an administrator moved to another course by
// its Course line is that course's now, and a section of the course's name that holds another
// course leaves the course the next name.
TEST_F(ReadingTest, ACoursesSectionIsFoundByTheCourseItNames) {
    EXPECT_EQ(courseSectionName("/srv/courses/hvac"), "course-f691719b");
    writeState("[course-f691719b]\nCourse=/srv/courses/moved\nServedPort=40001\n\n"
               "[course-85c00063]\nCourse=/srv/courses/hvac\nServedPort=40002\n");
    EXPECT_EQ(readServedPort(statePath(), "/srv/courses/moved"), 40001);
    EXPECT_EQ(readServedPort(statePath(), "/srv/courses/hvac"), 40002);
    EXPECT_EQ(readServedPort(statePath(), "/srv/other course"), std::nullopt);

    storeServedPort(statePath(), "/srv/other course", 40003); // its name taken by another course
    storeServedPort(statePath(), "/srv/courses/hvac", 40004);
    const QByteArray text = stateText();
    EXPECT_TRUE(text.contains("[course-85c00063]\nCourse=/srv/courses/hvac\nServedPort=40004\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("[course-85c00063-2]\nCourse=/srv/other course\nServedPort=40003\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("[course-f691719b]\nCourse=/srv/courses/moved\nServedPort=40001\n"))
        << text.toStdString();
}
