#include "OnEveryDesktop.h"
#include "ViewerFixture.h"
#include "XSession.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>

using namespace halcyra;
using halcyra::test::waitUntil;

// Keys typed as a user types them, through the X server into whichever window is active, the
// moment a window appears.
class TypingIntoWindowsTest : public test::ViewerFixture {
protected:
    // Runs xdotool while this process keeps handling its events, as a user's keyboard would.
    static void xdotool(const QStringList& args) {
        QProcess p;
        p.start("xdotool", args);
        ASSERT_TRUE(waitUntil([&] { return p.state() == QProcess::NotRunning; }, 10000));
    }

    bool isActive(const QWidget* w) { return w->isVisible() && x.activeWindow() == w->winId(); }

    // The window shows and takes the activation; it must keep it while the user types.
    void expectShownAndKeptActive(const QWidget* w) {
        ASSERT_TRUE(waitUntil([&] { return isActive(w); }, 10000)) << w->objectName().toStdString();
    }
    void expectStillActiveFor(const QWidget* w, int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            ASSERT_TRUE(isActive(w))
                << w->objectName().toStdString() << " lost the activation after " << clock.elapsed()
                << " ms to " << x.activeWindow();
            waitUntil([] { return false; }, 20);
        }
    }

    static int rows(const QWidget* w) {
        return w->findChild<QListView*>("lbResults")->model()->rowCount();
    }

    test::XSession x;
};

DESKTOP_TEST_F(TypingIntoWindowsTest, KeysTypedAtOnceReachTheWindowJustShown) {
    auto v = makeViewer(course());
    openOnContents(*v);
    for (const char* page : {"zr020003.zr", "zr020004.zr"}) {
        v->browser()->load(QUrl(QString::fromStdString(course() + page)));
        ASSERT_TRUE(waitUntil([&] { return settledOn(*v, page); }));
    }
    expectShownAndKeptActive(v);

    xdotool({"key", "alt+s"});
    QWidget* search = searchWindow();
    expectShownAndKeptActive(search);
    xdotool({"type", "--delay", "30", "motor"});
    xdotool({"key", "Return"});
    expectStillActiveFor(search, 1500);
    EXPECT_EQ(search->findChild<QLineEdit*>("txtInput")->text(), "motor");
    EXPECT_GT(rows(search), 0);
    EXPECT_EQ(search->findChild<QLabel*>("lblFound")->text(),
              QString("Found:  %1 pages").arg(rows(search)));
    EXPECT_FALSE(v->isVisible());

    xdotool({"key", "alt+i"});
    QWidget* index = indexWindow();
    expectShownAndKeptActive(index);
    xdotool({"type", "--delay", "30", "mo"});
    expectStillActiveFor(index, 1500);
    EXPECT_EQ(index->findChild<QLineEdit*>("txtInput")->text(), "mo");
    EXPECT_GT(rows(index), 0);
    EXPECT_FALSE(search->isVisible());

    xdotool({"key", "alt+t"});
    QWidget* history = historyWindow();
    expectShownAndKeptActive(history);
    ASSERT_EQ(rows(history), 2);
    xdotool({"key", "Down", "Return"}); // from the first visit to the second, opened
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020004.zr") && isActive(v); }))
        << "on " << v->currentPage() << ", maximised " << v->isMaximized() << ", loading "
        << v->browser()->page()->isLoading() << ", active window " << x.activeWindow()
        << " (the course's " << v->winId() << ")";
    EXPECT_FALSE(history->isVisible());
    v->hide();
}

// A trainee types the word as it was quoted in the exercise, quotes and all, then tabs into the
// results and presses Return on the first line, which has the focus without being selected.
TEST_F(TypingIntoWindowsTest, AQuotedWordFindsItsPagesAndReturnOpensTheFocusedLine) {
    auto v = makeViewer(course());
    openOnContents(*v);
    expectShownAndKeptActive(v);

    xdotool({"key", "alt+s"});
    QWidget* search = searchWindow();
    expectShownAndKeptActive(search);
    xdotool({"type", "--delay", "30", "voltage"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitUntil([&] { return rows(search) > 0; }));
    const int unquoted = rows(search);

    xdotool({"key", "ctrl+a"});
    xdotool({"type", "--delay", "30", "\"voltage\""});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitUntil(
        [&] { return search->findChild<QLineEdit*>("txtInput")->text() == "\"voltage\""; }));
    EXPECT_EQ(rows(search), unquoted);
    EXPECT_EQ(search->findChild<QLabel*>("lblFound")->text(),
              QString("Found:  %1 pages").arg(unquoted));

    auto* results = search->findChild<QListView*>("lbResults");
    const QString title = results->model()->index(0, 0).data().toString().trimmed();
    xdotool({"key", "Tab", "Tab"}); // past the Search button into the list
    ASSERT_TRUE(waitUntil([&] { return results->hasFocus(); }));
    EXPECT_TRUE(results->selectionModel()->selectedIndexes().isEmpty());
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitUntil(
        [&] {
            return v->isVisible() && !search->isVisible() && !v->browser()->page()->isLoading() &&
                   pageText(*v).contains(title);
        },
        15000))
        << v->currentPage() << " " << title.toStdString();
    v->hide();
}
