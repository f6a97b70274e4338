#include "FindBar.h"
#include "HelpOverlay.h"
#include "ViewerFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QWebEngineView>

using namespace halcyra;
using halcyra::test::waitUntil;

// Zoom and find in page, with the keys as the X server delivers them to the active viewer.
class ZoomFindAndMenuTest : public test::ViewerFixture {
protected:
    static void keys(const QStringList& names) {
        for (const QString& name : names)
            QProcess::execute("xdotool", {"key", name});
    }
    static int zoomOf(ViewerWindow& v) { return qRound(v.browser()->zoomFactor() * 100); }
    ViewerWindow* activeViewer() {
        ViewerWindow* v = makeViewer(course());
        openOnContents(*v);
        EXPECT_TRUE(waitUntil([&] { return v->isActiveWindow(); }, 10000));
        return v;
    }
    // Ctrl+F and a word typed into the bar's box; true once the bar counts the word's matches.
    bool findTyped(FindBar& bar, const char* word) {
        keys({"ctrl+f"});
        if (!waitUntil([&] { return bar.isVisible() && bar.box()->hasFocus(); }, 3000))
            return false;
        QProcess::execute("xdotool", {"type", "--delay", "30", word});
        return waitUntil([&] { return count.match(bar.count()->text()).hasMatch(); }, 5000);
    }
    const QRegularExpression count{"^(\\d+) of (\\d+)$"};
};

// The zoom keys scale the page, within their range, and are nothing else to the course: no page
// turns, the help overlay hides.
TEST_F(ZoomFindAndMenuTest, ZoomKeysScaleThePageAndDoNothingElse) {
    ViewerWindow* v = activeViewer();
    struct Step {
        QStringList keys;
        int percent;
    };
    const Step steps[] = {
        {{"ctrl+equal"}, 110},
        {{"ctrl+plus"}, 125},
        {{"ctrl+minus"}, 110},
        {{"ctrl+0"}, 100},
        {QStringList(10, "ctrl+minus"), 25},
        {QStringList(16, "ctrl+equal"), 300},
    };
    for (const Step& s : steps) {
        keys(s.keys);
        EXPECT_TRUE(waitUntil([&] { return zoomOf(*v) == s.percent; }, 3000))
            << s.keys.join(' ').toStdString() << ": " << zoomOf(*v);
    }
    // Ctrl with the wheel over the page: a notch a step (buttons 4 and 5 are the wheel's notches)
    QProcess::execute("xdotool", {"mousemove", "900", "500"});
    QProcess::execute("xdotool", {"keydown", "ctrl", "click", "5", "click", "5", "keyup", "ctrl"});
    EXPECT_TRUE(waitUntil([&] { return zoomOf(*v) == 200; }, 3000)) << zoomOf(*v);
    QProcess::execute("xdotool", {"keydown", "ctrl", "click", "4", "keyup", "ctrl"});
    EXPECT_TRUE(waitUntil([&] { return zoomOf(*v) == 250; }, 3000)) << zoomOf(*v);
    QProcess::execute("xdotool", {"click", "5"}); // without Ctrl the wheel scrolls the page only
    pause(300);
    EXPECT_EQ(zoomOf(*v), 250);
    auto* help = v->findChild<HelpOverlay*>();
    ASSERT_NE(help, nullptr);
    help->show();
    keys({"ctrl+0"});
    EXPECT_TRUE(waitUntil([&] { return !help->isVisible() && zoomOf(*v) == 100; }, 3000));
    EXPECT_EQ(v->currentPage(), "zrg.zr");
}

// A zoom key shows the level for a moment over the page; the help screen says the level on show.
TEST_F(ZoomFindAndMenuTest, TheZoomLevelIsShownForAMomentAndOnTheHelpScreen) {
    ViewerWindow* v = activeViewer();
    QLabel* indicator = v->extras().zoomIndicator();
    EXPECT_FALSE(indicator->isVisible());
    keys({"ctrl+equal"});
    ASSERT_TRUE(waitUntil([&] { return indicator->isVisible(); }, 3000));
    EXPECT_EQ(indicator->text(), "110 %");
    EXPECT_TRUE(v->browser()->geometry().contains(indicator->geometry()));
    keys({"ctrl+equal"}); // a second step shows its own level, and the moment starts again
    ASSERT_TRUE(waitUntil([&] { return indicator->text() == "125 %"; }, 3000));
    EXPECT_TRUE(waitUntil([&] { return !indicator->isVisible(); }, 5000));
    EXPECT_EQ(zoomOf(*v), 125);

    keys({"alt+h"});
    auto* help = v->findChild<HelpOverlay*>();
    ASSERT_TRUE(waitUntil([&] { return help->isVisible(); }, 3000));
    auto* note = help->findChild<QLabel*>("helpNote");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().startsWith("Zoom of the course page: 125 %"))
        << note->text().toStdString();
    EXPECT_TRUE(help->accessibleDescription().contains("125 %"));
    keys({"ctrl+0"}); // closes the help, as any key does
    ASSERT_TRUE(waitUntil([&] { return !help->isVisible() && zoomOf(*v) == 100; }, 3000));
    EXPECT_TRUE(note->text().startsWith("Zoom of the course page: 100 %"));
}

// Ctrl+F opens the bar with the keys in its box; the count follows the words typed and Return;
// Escape closes it and the keys go back to the page, where Page Down turns the page again.
TEST_F(ZoomFindAndMenuTest, FindBarCountsMatchesAndEscapeGivesTheKeysBack) {
    ViewerWindow* v = activeViewer();
    FindBar* bar = v->extras().findBar();
    ASSERT_TRUE(findTyped(*bar, "module")) << bar->count()->text().toStdString();
    const auto first = count.match(bar->count()->text());
    EXPECT_EQ(first.captured(1), "1");
    EXPECT_GE(first.captured(2).toInt(), 14); // every module of the contents, at least
    keys({"Return"});
    EXPECT_TRUE(waitUntil([&] { return bar->count()->text().startsWith("2 of "); }, 3000))
        << bar->count()->text().toStdString();
    keys({"shift+Return"});
    EXPECT_TRUE(waitUntil([&] { return bar->count()->text().startsWith("1 of "); }, 3000));
    keys({"ctrl+a", "x", "q", "z", "q"});
    EXPECT_TRUE(waitUntil([&] { return bar->count()->text() == "No matches"; }, 3000))
        << bar->count()->text().toStdString();

    keys({"Escape"});
    ASSERT_TRUE(waitUntil([&] { return !bar->isVisible(); }, 3000));
    EXPECT_TRUE(v->browser()->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == v->browser());
    keys({"Next"});
    EXPECT_TRUE(waitUntil([&] { return settledOn(*v, "mod01g.zr"); }, 10000)) << v->currentPage();
}

// The bar stays open over a page turn: its count and marks are the new page's at once, the same
// as a find started afresh there, never the page before's.
TEST_F(ZoomFindAndMenuTest, APageTurnFindsTheWordsAgainOnTheNewPage) {
    ViewerWindow* v = activeViewer();
    FindBar* bar = v->extras().findBar();
    ASSERT_TRUE(findTyped(*bar, "module")) << bar->count()->text().toStdString();
    const int onContents = count.match(bar->count()->text()).captured(2).toInt();

    keys({"Next"}); // the page turns with the bar open and holding the keys
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "mod01g.zr"); }, 10000)) << v->currentPage();
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto m = count.match(bar->count()->text());
            return m.hasMatch() && m.captured(2).toInt() != onContents;
        },
        5000))
        << bar->count()->text().toStdString() << " after " << onContents << " on the contents";
    const QString afterTurn = bar->count()->text();
    EXPECT_EQ(count.match(afterTurn).captured(1), "1");

    // the same count as the find done afresh on this page
    keys({"Escape"});
    ASSERT_TRUE(waitUntil([&] { return !bar->isVisible(); }, 3000));
    EXPECT_TRUE(bar->count()->text().isEmpty());
    keys({"ctrl+f"});
    ASSERT_TRUE(waitUntil([&] { return bar->count()->text() == afterTurn; }, 5000))
        << bar->count()->text().toStdString() << " against " << afterTurn.toStdString();
    v->hide();
}

// A right click on the page, through the X server, offers Copy and Select all (then the notes) and
// nothing of the web engine's own menu (no Back, Reload, Save page or View page source); both do
// what they say.
TEST_F(ZoomFindAndMenuTest, TheRightClickMenuHoldsCopyAndSelectAllAndBothWork) {
    ViewerWindow* v = activeViewer();
    const QPoint onPage = v->browser()->mapToGlobal(v->browser()->rect().center());
    const auto rightClick = [&]() -> QMenu* {
        QProcess::execute("xdotool", {"mousemove", QString::number(onPage.x()),
                                      QString::number(onPage.y()), "click", "3"});
        QMenu* menu = nullptr;
        waitUntil(
            [&] {
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu && menu->isVisible();
            },
            5000);
        return menu;
    };
    const auto choose = [](QMenu* menu, QAction* action) {
        const QPoint at = menu->mapToGlobal(menu->actionGeometry(action).center());
        QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()),
                                      "click", "1"});
        ASSERT_TRUE(waitUntil([&] { return !QApplication::activePopupWidget(); }, 3000));
    };
    const auto texts = [](QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            out << a->text();
        return out;
    };

    QMenu* menu = rightClick();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->objectName(), "pageMenu");
    EXPECT_EQ(texts(menu),
              (QStringList{"Copy", "Select all", "", "Note on this page...", "All notes"}));
    EXPECT_FALSE(menu->actions()[0]->isEnabled()); // nothing selected: nothing to copy
    choose(menu, menu->actions()[1]);
    ASSERT_TRUE(waitUntil([&] { return v->browser()->hasSelection(); }, 3000));

    QApplication::clipboard()->clear();
    menu = rightClick();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->actions()[0]->isEnabled());
    choose(menu, menu->actions()[0]);
    const QString heading = evaluate(*v, "document.querySelector('h1').innerText").toString();
    ASSERT_FALSE(heading.isEmpty());
    EXPECT_TRUE(
        waitUntil([&] { return QApplication::clipboard()->text().contains(heading); }, 3000))
        << QApplication::clipboard()->text().left(200).toStdString();
    EXPECT_TRUE(settledOn(*v, "zrg.zr")); // the page stayed
    v->hide();
}
