#include "HeldCourseServer.h"
#include "ViewerFixture.h"
#include "XKeys.h"
#include "XSession.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

using namespace halcyra;
using halcyra::test::waitUntil;
using halcyra::test::xdotool;

// The keys as a trainee types them, through the X server: where they land, and what a key held
// down or pressed during a load does.
class KeysTest : public test::ViewerFixture {
protected:
    bool isActive(const QWidget* w) { return w->isVisible() && x.activeWindow() == w->winId(); }

    bool shownAndActiveOn(ViewerWindow& v, const std::string& page) {
        return settledOn(v, page) && isActive(&v);
    }

    static bool pageHasFocus(ViewerWindow& v) {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == v.browser() || v.browser()->isAncestorOf(focus));
    }

    // The key typed reaches the course page itself (its script sees it) and runs no command.
    static void expectPageTakes(ViewerWindow& v, const char* xKey, const char* domKey) {
        // The window manager may name the window active a moment before the toolkit has taken
        // the activation; keys typed meanwhile wait in order for it.
        EXPECT_TRUE(waitUntil([&] { return pageHasFocus(v); }, 3000))
            << "focus on "
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("nothing"));
        ASSERT_TRUE(evaluate(v, "window.typed = [];"
                                "if (!window.listening) {"
                                "  document.addEventListener('keydown',"
                                "    function (e) { window.typed.push(e.key); }, true);"
                                "  window.listening = true;"
                                "}"
                                "true")
                        .toBool());
        const int asked = v.navigationsAsked();
        const std::string page = v.currentPage();
        xdotool({"key", xKey});
        ASSERT_TRUE(waitUntil(
            [&] { return evaluate(v, "window.typed.join('|')").toString() == domKey; }, 5000))
            << xKey << " did not reach the page " << page;
        EXPECT_EQ(v.navigationsAsked(), asked) << xKey << " ran a command on " << page;
        EXPECT_EQ(v.currentPage(), page);
    }

    test::XSession x;
};

// At start and after every command, whether typed, clicked or pressed from the keyboard on a
// button, Space and the arrows scroll the page instead of pressing a toolbar button again; the
// toolbar is still reached with Tab.
TEST_F(KeysTest, ThePageHasTheKeysAtStartAndAfterEveryCommand) {
    auto v = makeViewer(course());
    openOnContents(*v);
    ASSERT_TRUE(waitUntil([&] { return isActive(v); }));
    ASSERT_NO_FATAL_FAILURE(expectPageTakes(*v, "space", " "));

    v->navigate(course() + "zr020003.zr");
    ASSERT_TRUE(waitUntil([&] { return shownAndActiveOn(*v, "zr020003.zr"); }));
    const struct {
        const char* keys;
        const char* page; // where the command leads
    } commands[] = {
        {"Next", "zr020004.zr"},  {"alt+period", "zr020005.zr"}, {"alt+comma", "zr020004.zr"},
        {"alt+b", "zr020005.zr"}, {"alt+n", "mod02g.zr"},        {"alt+b", "zr020005.zr"},
        {"alt+c", "zrg.zr"},      {"alt+c", "zrcrg.zr"},         {"alt+h", "zrcrg.zr"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.keys);
        xdotool({"key", c.keys});
        ASSERT_TRUE(waitUntil([&] { return shownAndActiveOn(*v, c.page); })) << v->currentPage();
        ASSERT_NO_FATAL_FAILURE(expectPageTakes(*v, "space", " "));
        ASSERT_NO_FATAL_FAILURE(expectPageTakes(*v, "Down", "ArrowDown"));
    }
    EXPECT_FALSE(v->findChild<QLabel*>("picHelp")->isVisible()); // a key closed it

    // to the search window and back
    xdotool({"key", "alt+s"});
    ASSERT_TRUE(waitUntil([&] { return isActive(searchWindow()); }));
    xdotool({"key", "alt+b"});
    ASSERT_TRUE(waitUntil([&] { return shownAndActiveOn(*v, "zrcrg.zr"); }))
        << v->currentPage() << " " << x.stackText();
    ASSERT_NO_FATAL_FAILURE(expectPageTakes(*v, "space", " "));

    // Tab goes through the page's links and on to the toolbar; Space there presses the button,
    // and the page has the keys again.
    v->navigate(course() + "zr020004.zr");
    ASSERT_TRUE(waitUntil([&] { return shownAndActiveOn(*v, "zr020004.zr"); }));
    // One Tab at a time, each waited for (a focus move in the page, or the page left), so that no
    // Tab goes on past the first button while an earlier one is still on its way.
    const auto onAButton = [] {
        return qobject_cast<QPushButton*>(QApplication::focusWidget()) != nullptr;
    };
    ASSERT_TRUE(evaluate(*v,
                         "window.focusMoves = 0;"
                         "document.addEventListener('focusin', () => ++window.focusMoves, true);"
                         "window.addEventListener('blur', () => ++window.focusMoves);"
                         "true")
                    .toBool());
    for (int i = 0; i < 60 && !onAButton() && evaluate(*v, "document.hasFocus()").toBool(); ++i) {
        const int before = evaluate(*v, "window.focusMoves").toInt();
        xdotool({"key", "Tab"});
        ASSERT_TRUE(waitUntil(
            [&] { return onAButton() || evaluate(*v, "window.focusMoves").toInt() > before; },
            5000));
    }
    ASSERT_TRUE(waitUntil(onAButton, 5000));
    ASSERT_EQ(QApplication::focusWidget(), v->findChild<QPushButton*>("cmdCont"))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : "no widget");
    xdotool({"key", "space"});
    ASSERT_TRUE(waitUntil([&] { return shownAndActiveOn(*v, "zrg.zr"); }));
    ASSERT_NO_FATAL_FAILURE(expectPageTakes(*v, "End", "End"));
    v->hide();
}

// Page Down held down, its presses coming while the next page is on its way (held by the server,
// before any of it arrived or with the page on show and its load not over): they are dropped, the
// page arrives once, is asked for once and logged once, and the next press turns the next page.
TEST_F(KeysTest, PressesDuringALoadAreDroppedAndNothingIsLoadedTwice) {
    using Hold = test::HeldCourseServer::Hold;
    for (const Hold how : {Hold::Nothing, Hold::PartOfTheFile}) {
        SCOPED_TRACE(how == Hold::Nothing ? "nothing arrived" : "the page on show, still loading");
        test::HeldCourseServer server(DEMO_COURSE_DIR);
        const std::string address = server.courseAddress();
        auto v = makeViewer(address);
        openOnContents(*v);
        v->navigate(address + "zr020003.zr");
        ASSERT_TRUE(waitUntil([&] { return shownAndActiveOn(*v, "zr020003.zr"); }));
        std::remove(historyPath().c_str());
        int presses = 0;
        QObject::connect(v->findChild<QPushButton*>("cmdNext"), &QPushButton::clicked,
                         [&] { ++presses; });
        std::map<std::string, int> handled;
        QObject::connect(v, &ViewerWindow::pageHandled,
                         [&](const QString& page) { ++handled[page.toStdString()]; });

        server.hold("zr020004.zr", how);
        xdotool({"key", "Next"});
        ASSERT_TRUE(waitUntil([&] {
            return server.holding() == 1 &&
                   (how == Hold::Nothing || v->browser()->url().toString().endsWith("zr020004.zr"));
        }));
        xdotool({"key", "--delay", "40", "Next", "Next", "Next", "Next", "Next"});
        ASSERT_TRUE(waitUntil([&] { return presses == 6; }));
        server.release();
        ASSERT_TRUE(waitUntil([&] { return shownAndActiveOn(*v, "zr020004.zr"); }))
            << v->currentPage();
        EXPECT_EQ(server.requests("zr020004.zr"), 1);
        EXPECT_EQ(handled["zr020004.zr"], 1);

        xdotool({"key", "Next"});
        ASSERT_TRUE(waitUntil([&] { return shownAndActiveOn(*v, "zr020005.zr"); }))
            << v->currentPage();
        EXPECT_EQ(server.requests("zr020004.zr"), 1);
        EXPECT_EQ(historyBytes(), "\"zr020004.zr\"\r\n\"zr020005.zr\"\r\n");
        v->hide();
    }
}

// Return on a line of the History window opens its page once, and logs it once; Escape there goes
// back to the page the trainee was on, which is no new visit.
TEST_F(KeysTest, TheHistoryWindowOpensAPageOnceAndEscapeGoesBack) {
    auto v = makeViewer(course());
    openOnContents(*v);
    for (const char* page : {"zr020003.zr", "zr020004.zr"}) {
        v->navigate(course() + page);
        ASSERT_TRUE(waitUntil([&] { return shownAndActiveOn(*v, page); }));
    }
    const std::string visits = "\"zr020003.zr\"\r\n\"zr020004.zr\"\r\n";
    ASSERT_EQ(historyBytes(), visits);

    xdotool({"key", "alt+t"});
    QWidget* history = historyWindow();
    ASSERT_TRUE(waitUntil([&] { return isActive(history); }));
    int asked = 0;
    QObject::connect(historyWindow(), &HistoryWindow::pageAsked, [&] { ++asked; });
    xdotool({"key", "Home", "Return"});
    ASSERT_TRUE(waitUntil([&] { return shownAndActiveOn(*v, "zr020003.zr"); }))
        << v->currentPage() << " " << x.stackText();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(history->isVisible());
    ASSERT_TRUE(waitUntil([&] { return historyBytes() == visits + "\"zr020003.zr\"\r\n"; }));

    xdotool({"key", "alt+t"});
    ASSERT_TRUE(waitUntil([&] { return isActive(history); }));
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitUntil([&] { return shownAndActiveOn(*v, "zr020003.zr"); }))
        << v->currentPage() << " " << x.stackText();
    EXPECT_FALSE(history->isVisible());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(historyBytes(), visits + "\"zr020003.zr\"\r\n");
    v->hide();
}

// Return on a word of the index window, reached with Tab, searches for it once: one switch to the
// search window, one search page.
TEST_F(KeysTest, ReturnOnAWordOfTheIndexSearchesForItOnce) {
    auto v = makeViewer(course());
    openOnContents(*v);
    ASSERT_TRUE(waitUntil([&] { return isActive(v); }));
    xdotool({"key", "alt+s"});
    ASSERT_TRUE(waitUntil([&] { return isActive(searchWindow()); }));
    xdotool({"key", "alt+i"});
    ASSERT_TRUE(waitUntil([&] { return isActive(indexWindow()); }));
    int chosen = 0, searchPages = 0;
    QObject::connect(indexWindow(), &IndexWindow::wordChosen, [&] { ++chosen; });
    QObject::connect(v, &ViewerWindow::pageHandled,
                     [&](const QString& page) { searchPages += page == "search.zr"; });
    xdotool({"type", "--delay", "30", "batt"});
    xdotool({"key", "Tab", "Return"}); // into the list, its first line, opened
    auto* words = searchWindow()->findChild<QLineEdit*>("txtInput");
    ASSERT_TRUE(waitUntil([&] {
        return isActive(searchWindow()) && words->text().trimmed() == "battery" &&
               searchPages > 0 && !v->browser()->page()->isLoading();
    })) << words->text().toStdString()
        << " " << x.stackText();
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(searchPages, 1);
    EXPECT_FALSE(indexWindow()->isVisible());
    searchWindow()->hide();
}
