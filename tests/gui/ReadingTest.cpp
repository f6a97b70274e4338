#include "ContinueBar.h"
#include "ReadingState.h"
#include "ViewerFixture.h"
#include "XKeys.h"

#include <QListView>
#include <QPushButton>
#include <QSettings>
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
        QSettings state(QString::fromStdString(statePath()), QSettings::IniFormat);
        const QString course = QUrl::toPercentEncoding(QString::fromStdString(this->course()));
        state.setValue("LastPage/" + course, "zr990005.zr");
        state.setValue("LastTitle/" + course, "A page taken out of the course");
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
