#include "SecondaryWindow.h"
#include "ViewerFixture.h"
#include "XSession.h"

#include <algorithm>
#include <memory>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <utility>

using namespace halcyra;
using halcyra::test::waitUntil;

class SecondaryWindowsTest : public test::ViewerFixture {
protected:
    void click(QWidget& w, const char* button) { w.findChild<QPushButton*>(button)->click(); }
    QListView* list(QWidget& w) { return w.findChild<QListView*>("lbResults"); }
    QString found(QWidget& w) { return w.findChild<QLabel*>("lblFound")->text(); }

    bool shownAlone(ViewerWindow& v, QWidget* w) { return w->isVisible() && !v.isVisible(); }

    // The pages the viewer handles from now on, in order.
    static std::shared_ptr<QStringList> recordHandledPages(ViewerWindow& v) {
        auto pages = std::make_shared<QStringList>();
        QObject::connect(&v, &ViewerWindow::pageHandled, &v,
                         [pages](const QString& page) { *pages << page; });
        return pages;
    }

    // A double-click on a line, as the user does it.
    void doubleClick(QListView* view, int row) {
        const QRect r = view->visualRect(view->model()->index(row, 0));
        const QPointF at = r.center();
        for (auto type :
             {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
            QMouseEvent e(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(view->viewport(), &e);
        }
    }

    void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        for (QChar c : text) {
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(box, &e);
        }
    }
};

TEST_F(SecondaryWindowsTest, SearchThenOpenAPage) {
    auto v = makeViewer(course());
    openOnContents(*v);
    QWidget* search = searchWindow();
    v->findChild<QPushButton*>("cmdSearch")->click();
    ASSERT_TRUE(waitUntil([&] { return shownAlone(*v, search); }));
    EXPECT_EQ(search->windowTitle(), "Halcyra - Search");
    EXPECT_EQ(found(*search), "Found:");
    EXPECT_TRUE(search->findChild<QPushButton*>("cmdIndex"));

    auto* box = search->findChild<QLineEdit*>("txtInput");
    type(box, "motor");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(box, &enter);
    EXPECT_EQ(box->text(), "motor"); // Enter runs the search and adds nothing
    const int pages = list(*search)->model()->rowCount();
    ASSERT_GT(pages, 0);
    EXPECT_EQ(found(*search), QString("Found:  %1 pages").arg(pages));
    EXPECT_TRUE(list(*search)->model()->index(0, 0).data().toString().endsWith(' '));

    box->setText("relay coil");
    click(*search, "cmdFTS");
    const int both = list(*search)->model()->rowCount();
    EXPECT_GT(both, 0);
    EXPECT_EQ(found(*search), QString("Found:  %1 pages").arg(both));

    box->setText("battery"); // one page holds it
    click(*search, "cmdFTS");
    EXPECT_EQ(list(*search)->model()->rowCount(), 1);
    EXPECT_EQ(found(*search), "Found:  1 page");

    const QString title = list(*search)->model()->index(0, 0).data().toString().trimmed();
    doubleClick(list(*search), 0);
    ASSERT_TRUE(waitUntil([&] {
        return v->isVisible() && !search->isVisible() && v->currentPage() != "search.zr" &&
               !v->browser()->page()->isLoading() && pageText(*v).contains(title);
    })) << v->currentPage()
        << " " << title.toStdString();
    v->hide();
}

TEST_F(SecondaryWindowsTest, IndexNarrowsAndAChosenWordIsSearched) {
    auto v = makeViewer(course());
    openOnContents(*v);
    QWidget* search = searchWindow();
    QWidget* index = indexWindow();
    v->findChild<QPushButton*>("cmdSearch")->click();
    ASSERT_TRUE(waitUntil([&] { return shownAlone(*v, search); }));
    click(*search, "cmdIndex");
    ASSERT_TRUE(waitUntil([&] { return shownAlone(*v, index) && !search->isVisible(); }))
        << v->isVisible() << index->isVisible() << search->isVisible() << " " << v->currentPage();
    EXPECT_EQ(list(*index)->model()->rowCount(), 0);

    auto* box = index->findChild<QLineEdit*>("txtInput");
    type(box, "m");
    const int m = list(*index)->model()->rowCount();
    type(box, "ot");
    const int mot = list(*index)->model()->rowCount();
    EXPECT_GT(m, mot);
    EXPECT_GT(mot, 0);
    EXPECT_EQ(found(*index), QString("Found:  %1 words").arg(mot));
    box->setText("batt");
    EXPECT_EQ(list(*index)->model()->rowCount(), 1);
    EXPECT_EQ(found(*index), "Found:  1 word");
    box->clear();
    EXPECT_GT(list(*index)->model()->rowCount(), m); // everything again

    box->setText("motor");
    const QString word = list(*index)->model()->index(0, 0).data().toString();
    list(*index)->setCurrentIndex(list(*index)->model()->index(0, 0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(box, &enter); // Enter anywhere in the window opens the word
    ASSERT_TRUE(waitUntil([&] { return shownAlone(*v, search) && !index->isVisible(); }));
    EXPECT_EQ(search->findChild<QLineEdit*>("txtInput")->text(), word);
    EXPECT_TRUE(word.endsWith(' '));
    EXPECT_GT(list(*search)->model()->rowCount(), 0);
    v->hide();
}

TEST_F(SecondaryWindowsTest, HistoryListsEveryVisitAndOpensOne) {
    auto v = makeViewer(course());
    openOnContents(*v);
    for (const char* page : {"zr020003.zr", "zr020004.zr", "zr020003.zr"}) {
        v->browser()->load(QUrl(QString::fromStdString(course() + page)));
        ASSERT_TRUE(waitUntil([&] { return settledOn(*v, page); }));
    }
    QWidget* hist = historyWindow();
    v->findChild<QPushButton*>("cmdHist")->click();
    ASSERT_TRUE(waitUntil([&] { return shownAlone(*v, hist); }));
    auto* model = list(*hist)->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(0, 0).data().toString(), "Charge, current and the ampere");
    EXPECT_EQ(model->index(1, 0).data().toString(), "Voltage as electrical pressure");
    EXPECT_EQ(model->index(2, 0).data().toString(), "Charge, current and the ampere");

    doubleClick(list(*hist), 1);
    ASSERT_TRUE(waitUntil([&] { return v->isVisible() && settledOn(*v, "zr020004.zr"); }));
    v->hide();
}

TEST_F(SecondaryWindowsTest, QuitFromASecondaryWindowAndItsHelp) {
    auto v = makeViewer(course());
    openOnContents(*v);
    QWidget* hist = historyWindow();
    v->findChild<QPushButton*>("cmdHist")->click();
    ASSERT_TRUE(waitUntil([&] { return shownAlone(*v, hist); }));

    auto* help = hist->findChild<QLabel*>("picHelp");
    click(*hist, "cmdSecn");
    EXPECT_TRUE(help->isVisible());
    click(*hist, "cmdHist"); // History on the history window toggles the help
    EXPECT_FALSE(help->isVisible());

    boxes.answerNext(mb::No);
    hist->close();
    EXPECT_TRUE(hist->isVisible());
    EXPECT_EQ(ended, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Quit Halcyra?");
    EXPECT_EQ(boxes.shown[0].reference->left,
              test::XSession().describe(static_cast<std::uint32_t>(hist->winId())).frameX());

    boxes.answerNext(mb::Yes);
    hist->close();
    EXPECT_EQ(ended, 1);
    hist->hide();
}

// The page behind a window is loaded while the switch waits, and the trainee sees it only once the
// wait is over: until then the page before stays on the screen and is the page on show.
TEST_F(SecondaryWindowsTest, ASwitchsPageLoadsDuringItsWaitAndShowsAfterIt) {
    auto v = makeViewer(course());
    openOnContents(*v);
    pause(500); // the page's pictures drawn
    // What the screen shows where the page is.
    const auto onTheScreen =
        [area = QRect(v->browser()->mapToGlobal(QPoint(0, 0)), v->browser()->size())] {
            return QGuiApplication::primaryScreen()
                ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                .toImage();
        };
    const QImage before = onTheScreen();
    const auto handled = recordHandledPages(*v);
    bool loadedInTheWait = false, unseenInTheWait = false;
    switchWait = [&] {
        if (v->currentPage() == "zrg.zr") {
            loadedInTheWait = waitUntil(
                [&] {
                    return v->browser()->url().fileName() == "search.zr" &&
                           !v->browser()->page()->isLoading();
                },
                900);
            pause(100);
            unseenInTheWait =
                handled->isEmpty() && v->currentPage() == "zrg.zr" && onTheScreen() == before;
        }
        waitOneSecond();
    };
    v->findChild<QPushButton*>("cmdSearch")->click();
    ASSERT_TRUE(waitUntil([&] { return shownAlone(*v, searchWindow()); }));
    EXPECT_TRUE(loadedInTheWait);
    EXPECT_TRUE(unseenInTheWait) << "the search page showed before the wait was over";
    EXPECT_EQ(*handled, QStringList{"search.zr"});

    click(*searchWindow(), "cmdBack");
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zrg.zr"); })) << v->currentPage();
    v->hide();
}

// A page asked for during a switch's wait comes first, and the switch's page after it, as when the
// switch asked for its page after the wait: the window still shows, and Back leads to that page.
TEST_F(SecondaryWindowsTest, APageAskedForDuringASwitchsWaitComesBeforeItsPage) {
    auto v = makeViewer(course());
    openOnContents(*v);
    const auto handled = recordHandledPages(*v);
    bool movedOn = false;
    switchWait = [&] { // the trainee moves on while the switch waits
        if (!std::exchange(movedOn, true)) {
            v->openCoursePage("zr020003.zr");
            waitUntil([&] { return v->currentPage() == "zr020003.zr"; }, 900);
        }
        waitOneSecond();
    };
    v->findChild<QPushButton*>("cmdSearch")->click();
    ASSERT_TRUE(waitUntil([&] { return shownAlone(*v, searchWindow()); }));
    EXPECT_EQ(*handled, (QStringList{"zr020003.zr", "search.zr"}));
    EXPECT_EQ(historyBytes(), "\"zr020003.zr\"\r\n");

    click(*searchWindow(), "cmdBack");
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020003.zr"); })) << v->currentPage();
    v->hide();
}

// A page asked for during the one-second wait of a window's page is the one that shows: the
// window whose page it was does not appear over it.
TEST_F(SecondaryWindowsTest, APageAskedForDuringTheWaitTakesOver) {
    auto v = makeViewer(course());
    openOnContents(*v);
    bool searchFilled = false;
    QObject::connect(searchWindow(), &SecondaryWindow::filled, [&] { searchFilled = true; });
    switchWait = [&] { // while the search page's handling waits, the trainee moves on
        v->openCoursePage("zr020003.zr");
        waitOneSecond();
    };
    v->openCoursePage("search.zr");
    ASSERT_TRUE(waitUntil([&] { return settledOn(*v, "zr020003.zr"); }));
    EXPECT_FALSE(searchFilled);
    EXPECT_FALSE(searchWindow()->isVisible());
    EXPECT_TRUE(v->isVisible());
    v->hide();
}

// A window asked for while a switch waits for the window manager starts no second switch inside
// the first (which would then finish over it): the press is dropped, and the window asked for
// first shows.
TEST_F(SecondaryWindowsTest, AWindowAskedForDuringASwitchsWaitIsDropped) {
    auto v = makeViewer(course());
    openOnContents(*v);
    int depth = 0, deepest = 0;
    bool pressed = false;
    switchWait = [&] {
        deepest = std::max(deepest, ++depth);
        if (!std::exchange(pressed, true)) // the trainee presses History during the first wait
            v->findChild<QPushButton*>("cmdHist")->click();
        waitOneSecond();
        --depth;
    };
    int historyPages = 0;
    QObject::connect(v, &ViewerWindow::pageHandled,
                     [&](const QString& page) { historyPages += page == "hist.zr"; });
    v->findChild<QPushButton*>("cmdSearch")->click();
    ASSERT_TRUE(waitUntil([&] { return searchWindow()->isVisible() && !v->isVisible(); }));
    EXPECT_TRUE(pressed);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(historyPages, 0);
    EXPECT_FALSE(historyWindow()->isVisible());
    searchWindow()->hide();
}

// The same window asked for again during the wait is shown once: the history is read once.
TEST_F(SecondaryWindowsTest, AWindowAskedForAgainDuringTheWaitIsFilledOnce) {
    auto v = makeViewer(course());
    openOnContents(*v);
    int fills = 0;
    QObject::connect(historyWindow(), &SecondaryWindow::filled, [&] { ++fills; });
    bool askedAgain = false;
    switchWait =
        [&] { // the first time, the trainee presses History again while the page's handling waits
            if (v->currentPage() == "hist.zr" && !std::exchange(askedAgain, true))
                v->findChild<QPushButton*>("cmdHist")->click();
            waitOneSecond();
        };
    int historyPages = 0;
    QObject::connect(v, &ViewerWindow::pageHandled,
                     [&](const QString& page) { historyPages += page == "hist.zr"; });
    v->openCoursePage("hist.zr");
    ASSERT_TRUE(waitUntil(
        [&] { return historyPages == 2 && historyWindow()->isVisible() && !v->isVisible(); }));
    EXPECT_EQ(fills, 1);
    historyWindow()->hide();
}
