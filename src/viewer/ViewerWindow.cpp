// The viewer window: its parts, its layout on every resize and its first showing.

#include "ViewerWindow.h"

#include "CertificateCheck.h"
#include "ContinueBar.h"
#include "CoursePage.h"
#include "CourseProfile.h"
#include "CourseRequests.h"
#include "CourseWindowSteps.h"
#include "FindBar.h"
#include "FrameKeys.h"
#include "HelpOverlay.h"
#include "KeyPreview.h"
#include "LoadWatch.h"
#include "MediaPlayback.h"
#include "NextPage.h"
#include "PageKinds.h"
#include "PageNotes.h"
#include "PagePrinter.h"
#include "ReadingState.h"
#include "Relayout.h"
#include "Twips.h"
#include "TwipsRect.h"
#include "ViewerShowing.h"

#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcViewer, "halcyra.viewer")
Q_DECLARE_LOGGING_CATEGORY(lcPageLoad)

namespace halcyra {
namespace {

constexpr int kPageTopTwips = 360; // the page's top, under the toolbar

// The help picture is drawn once for all windows: what only the main window has goes in its note.
QString zoomNote(int percent) {
    return QString("Zoom of the course page: %1 % (Ctrl+= or Ctrl++ larger, Ctrl+- smaller, "
                   "Ctrl+0 back to 100 %).   Alt+R: continue where you stopped last time.")
        .arg(percent);
}

// With a state file, the page's web engine keeps its files in a folder beside it (the visited
// links among them).
QWebEnginePage* pageKeepingVisits(const std::string& stateFile, QWebEngineView* view) {
    if (stateFile.empty())
        return new CoursePage(view);
    return new CoursePage(
        makeCourseProfile(QFileInfo(QString::fromStdString(stateFile)).path() + "/web",
                          view->parent()),
        view);
}

} // namespace

ViewerWindow::ViewerWindow(ViewerDeps deps) : deps_(std::move(deps)) {
    setObjectName("frmZR");
    setWindowTitle("   Halcyra");
    setGeometry(twipsRect(kWindowLeftTwips, kWindowTopTwips, 19200, 12000));
    buildBrowser();
    helpOverlay_ = new HelpOverlay(this, QRect(600, 720, 12315, 10425));
    toolbar_ = std::make_unique<ToolbarRow>(this, viewerToolbar());
    connectToolbar();
    extras_ = new PageExtras(this, browser_, deps_.keptZoom);
    helpOverlay_->setNote(zoomNote(extras_->zoom()));
    connect(extras_, &PageExtras::zoomChanged, helpOverlay_,
            [this](int percent) { helpOverlay_->setNote(zoomNote(percent)); });
    reading_ = new ReadingState(this, deps_.keptZoom);
    continueBar_ = new ContinueBar(this);
    connect(continueBar_, &ContinueBar::continueAsked, this, [this] {
        continueReading();
        focusPage();
    });
    connect(continueBar_, &ContinueBar::dismissed, this, [this] {
        fitPageToWindow();
        focusPage();
    });
    notes_ = new PageNotes({.window = this,
                            .browser = browser_,
                            .courseAddress = deps_.courseAddress,
                            .kept = deps_.keptZoom,
                            .pageList = deps_.pageList,
                            .screenClass = [this] { return screenClass_; },
                            .open = [this](const std::string& address) { navigate(address); },
                            .layoutChanged = [this] { fitPageToWindow(); },
                            .keysToPage = [this] { focusPage(); }});
    extras_->addToPageMenu([this](QMenu& menu) { notes_->addToMenu(menu); });
    // Keys reach the window's handlers whichever control has the focus, the page included; the
    // notes', zoom and find keys are taken first and are nothing else to the course.
    new KeyPreview(this, [this](QKeyEvent* e) {
        if (notes_->takeKey(*e) || extras_->takeKey(*e)) {
            helpOverlay_->hide();
            return true;
        }
        // What is typed into the note stays there; Alt with a key still presses its button.
        if (notes_->hasKeys() && !(e->modifiers() & Qt::AltModifier))
            return false;
        const int character = e->text().isEmpty() ? 0 : e->text().at(0).unicode();
        return handleKey(virtualKeyOf(e->key()), e->modifiers(), character);
    });

    showing_ = new ViewerShowing(*this, [this] {
        qCInfo(lcPageLoad) << "window settled";
        relayout();
    });
    // Set last: the state change runs the resize handling, which needs every part.
    setWindowState(Qt::WindowMaximized);
}

// The browser goes first, while the window is whole: it hands its pending script results (the
// links of a page just loaded) to their callbacks as it goes, and those must find the window
// closing, not half taken apart.
ViewerWindow::~ViewerWindow() {
    closing_ = true;
    delete nextPage_; // its page uses the course's web profile, which goes with the window
    delete browser_;
}

void ViewerWindow::buildBrowser() {
    browser_ = new QWebEngineView(this);
    browser_->setPage(pageKeepingVisits(deps_.keptZoom.stateFile, browser_));
    handleCourseRequests(browser_, deps_.courseAddress, [this](const std::string& commandLine) {
        deps_.services.starter.start(deps_.programPath, {commandLine},
                                     WindowStyle::NormalWithFocus);
    });
    browser_->setObjectName("Web1");
    browser_->setAccessibleName("Course page");
    browser_->setGeometry(0, twipsToPixels(kPageTopTwips), twipsToPixels(19200),
                          twipsToPixels(12000));
    loadWatch_ = new LoadWatch(this, browser_, deps_.pageWaitMs);
    // A first page that takes more than a moment shows the window with the notice, rather than
    // leave the trainee (and a second start) with no window at all.
    connect(loadWatch_, &LoadWatch::slow, this, [this] {
        if (!isVisible())
            showViewer();
    });
    connect(loadWatch_, &LoadWatch::overdue, this, [this](const QUrl& address) {
        browser_->stop();
        showFailedPage(address, QString("the course server sent nothing for %1 seconds")
                                    .arg(loadWatch_->limitMs() / 1000));
    });
    // A course page the server sends as a file to keep (application/octet-stream, a server that
    // does not know the course's pages) becomes a download, which the engine drops unseen.
    connect(
        browser_->page()->profile(), &QWebEngineProfile::downloadRequested, this,
        [this](QWebEngineDownloadRequest* download) {
            const std::string address = download->url().toString(QUrl::FullyEncoded).toStdString();
            if (download->page() != browser_->page() || !pageNameIn(address, deps_.courseAddress))
                return;
            download->cancel();
            showPageOfWrongType(address, download->mimeType());
        });
    connectPage(browser_->page());
    nextPage_ = new NextPage(browser_->page()->profile(), this);
    // A move within the page on show ("#part") reports no load.
    connect(browser_, &QWebEngineView::urlChanged, this, [this] { navigationPending_ = false; });
}

void ViewerWindow::connectPage(QWebEnginePage* page) {
    connect(page, &QWebEnginePage::loadProgress, loadWatch_, &LoadWatch::progressed);
    connect(page, &QWebEnginePage::certificateError, this,
            [this](const QWebEngineCertificateError& error) {
                certificateProblem_ = decideCertificate(error);
            });
    // A course request link ("halcyra-run:") is a load that is aborted at once, the page staying
    // as it is: its end is no completed page.
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& load) {
        navigationPending_ = false;
        if (load.url().scheme() == QLatin1String(kCourseRequestScheme))
            return;
        const bool fromServer = load.url().scheme().startsWith(QLatin1String("http"));
        if (load.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            // Any load in the view leaves the prepared page behind.
            nextPage_->discard();
            showing_->loadStarted();
            if (fromServer)
                loadWatch_->started(load.url(), !coursePageShown_);
            readyVideoFor(load.url());
            return;
        }
        if (fromServer)
            loadWatch_->ended();
        if (std::exchange(paintingHeldForReturn_, false))
            browser_->setUpdatesEnabled(true);
        // The view's load while the page asked for unseen waits is that page's, redirected or not
        // (the end of a load it cut short comes first, and is overtaken).
        if (unseen_ && unseen_->asked == navigationsAsked_) {
            unseen_->ended = load;
            return;
        }
        loadEnded(load);
    });
}

void ViewerWindow::measureScreen() {
    if (auto w = toInt16(deps_.metrics.screenWidth()))
        screenWidth_ = *w;
    if (auto h = toInt16(deps_.metrics.screenHeight()))
        screenHeight_ = *h;
    classifyScreen();
}

void ViewerWindow::openCourse() {
    measureScreen();
    const std::string address = deps_.courseAddress + contentsPageForClass(screenClass_);
    qCInfo(lcViewer) << "opening" << address.c_str() << "for screen class" << screenClass_;
    navigate(address);
    // The window shows with the first page, or, when that takes more than a moment, with the
    // notice of whom it waits for: a server that takes the request and never answers must not
    // leave the trainee with nothing on the screen, nor a second start with no window to bring
    // forward. A page that comes at once is shown as it comes, with nothing drawn before it.
    loadWatch_->started(QUrl(QString::fromStdString(address)), true);
}

void ViewerWindow::classifyScreen() {
    screenClass_ = halcyra::classifyScreen(screenWidth_, screenHeight_, screenClass_);
    if (playback_)
        playback_->placeBackdrop(QSize(screenWidth_, screenHeight_));
}

bool ViewerWindow::navigate(const std::string& address) {
    if (!beginNavigation())
        return false;
    browser_->load(QUrl(QString::fromStdString(address)));
    return true;
}

void ViewerWindow::loadUnseen(const std::string& address) {
    if (!navigate(address))
        return;
    unseen_ = UnseenLoad{address, navigationsAsked_, std::nullopt};
    paintingHeldForReturn_ = false; // held until the switch's wait is over instead
    browser_->setUpdatesEnabled(false);
}

void ViewerWindow::showLoadedPage() {
    browser_->setUpdatesEnabled(true);
    const auto unseen = std::exchange(unseen_, std::nullopt);
    if (!unseen)
        return;
    if (unseen->asked != navigationsAsked_) {
        navigate(unseen->address);
        return;
    }
    // Handled from the event loop, as a load's end always is (not inside the switch that asked).
    if (unseen->ended)
        QTimer::singleShot(0, this, [this, asked = unseen->asked, ended = *unseen->ended] {
            if (asked == navigationsAsked_ && !closing_)
                loadEnded(ended);
        });
}

void ViewerWindow::goBack() {
    if (beginNavigation())
        browser_->back();
}

bool ViewerWindow::returnToPageBefore() {
    if (!beginNavigation())
        return false;
    browser_->back();
    pageShownAgain_ = true;
    return true;
}

// A page asked for: counted, and what waited for the page on show is dropped. False when no
// course page can be shown; the explanation stays instead.
bool ViewerWindow::beginNavigation(bool keepPrepared) {
    if (courseUnusable_) {
        showProblemAgain();
        return false;
    }
    ++navigationsAsked_;
    if (!keepPrepared)
        nextPage_->discard();
    navigationPending_ = true;
    pageShownAgain_ = false;
    links_.forgetWaiting();
    return true;
}

// No course page can be shown: the explanation stays (or comes back), never a blank window.
void ViewerWindow::showProblemAgain() {
    qCInfo(lcViewer) << "the course cannot be shown: the explanation stays on show";
    if (browser_->url().scheme() != QLatin1String("data"))
        browser_->setHtml(problemPage_);
}

// What the first page does not need is made when it is first used: the playback, the printing.
MediaPlayback& ViewerWindow::playback() {
    if (!playback_) {
        const PlaybackSetup setup{
            this,
            deps_.courseAddress,
            [this] { return QSize(screenWidth_, screenHeight_); },
            [this] { returnFromTriggerPage(); },
            deps_.playerProgram,
            [this](const std::string& why) {
                qCWarning(lcViewer) << "videos and narration cannot play:" << why.c_str();
                deps_.services.boxes.show("Videos and narration cannot be played: " + why,
                                          mb::OkOnly, kAppTitle);
            }};
        playback_ = deps_.makePlayback ? deps_.makePlayback(setup) : makePlayback(setup);
        playback_->placeBackdrop(QSize(screenWidth_, screenHeight_));
    }
    return *playback_;
}

void ViewerWindow::stopMedia() {
    if (playback_)
        playback_->stopMedia();
}

void ViewerWindow::print(QLabel* helpOverlay, QWidget* window) {
    if (!printer_)
        printer_ = new PagePrinter(browser_, deps_.services.boxes, this);
    printer_->print(helpOverlay, window);
}

// The page fills the room under the toolbar, so that its last rows can be scrolled into view.
void ViewerWindow::fitPageToWindow() {
    if (!browser_)
        return;
    // Under the toolbar, and under the offer to continue and the note while they stand, which
    // cover none of the page.
    int top = twipsToPixels(kPageTopTwips);
    if (continueBar_ && continueBar_->offered()) {
        continueBar_->place(top);
        top += continueBar_->height();
    }
    if (notes_)
        top = notes_->place(top);
    browser_->setGeometry(0, top, width(), std::max(0, height() - top));
    if (extras_) // made after the browser
        extras_->place();
    if (loadWatch_)
        loadWatch_->place();
}

void ViewerWindow::takeWindowState(Qt::WindowStates state) {
    showing_->handState(state);
    setWindowState(state);
}

bool ViewerWindow::isSettling() const {
    return showing_->settling();
}

void ViewerWindow::showViewer() {
    // Before any course page the caption is the one a second start looks for.
    if (!coursePageShown_)
        setWindowTitle("Halcyra");
    showing_->show();
    qCInfo(lcPageLoad) << "window shown";
}

void ViewerWindow::focusPage() {
    if (!extras_->findBar()->hasKeys())
        browser_->setFocus(Qt::OtherFocusReason);
}

namespace {

// How the course is set, said on every page that explains why the course does not show.
const QString kHowToSet =
    "<p>The course is set by <b>Course</b> in the section <code>[Viewer]</code> of the settings "
    "file <code>halcyra/viewer.conf</code> (in <code>~/.config</code>, or for every user of the "
    "machine in <code>/etc/xdg</code>), or by the environment variable <b>HALCYRA_COURSE</b>, "
    "which "
    "wins over the file: an address ending in <code>/zr_cbt/zr/</code>, or a local folder that "
    "holds <code>zr_cbt/zr/</code>. Start the viewer again after changing it.</p>";

bool servedOverHttp(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

} // namespace

// Every explanation also names what the settings may have to do with it, and the log.
QString ViewerWindow::explanationPage(const QString& heading, const QString& body) const {
    QString notes;
    if (!deps_.settingsNotes.empty()) {
        notes = "<p>What the settings say:</p><ul>";
        for (const std::string& note : deps_.settingsNotes)
            notes += "<li>" + QString::fromStdString(note).toHtmlEscaped() + "</li>";
        notes += "</ul>";
    }
    if (!deps_.logFile.empty())
        notes += QString("<p>The viewer's log, <code>%1</code>, says more.</p>")
                     .arg(QString::fromStdString(deps_.logFile).toHtmlEscaped());
    return QString("<html><head><title>Halcyra</title></head>"
                   "<body style='font-family:sans-serif;margin:48px;color:#1d2b3a'>"
                   "<h2>%1</h2>%2%3%4</body></html>")
        .arg(heading.toHtmlEscaped(), body, notes, kHowToSet);
}

void ViewerWindow::showCourseProblem(const QString& address, const QString& reason) {
    qCWarning(lcViewer) << "course not shown:" << address << reason;
    QString body = QString("<p>The viewer tried to open the course at <b>%1</b>, but %2.</p>")
                       .arg(address.toHtmlEscaped(), reason.toHtmlEscaped());
    problemAddress_ = QUrl(address);
    if (servedOverHttp(problemAddress_))
        body +=
            QString("<p><a href='%1'>Try again</a> (or press F5)</p>").arg(address.toHtmlEscaped());
    else
        problemAddress_.clear();
    problemPage_ = explanationPage("The course could not be shown", body);
    // A course folder that could not be served has no address a page could come from.
    courseUnusable_ = !servedOverHttp(QUrl(QString::fromStdString(deps_.courseAddress)));
    problemOnShow_ = true;
    browser_->setHtml(problemPage_);
    if (!isVisible())
        showViewer();
}

void ViewerWindow::showSettingsProblems(const QStringList& problems, bool courseUsable) {
    courseUnusable_ = !courseUsable;
    QString body = "<p>Some settings of the viewer cannot be used:</p><ul>";
    for (const QString& p : problems)
        body += "<li>" + p.toHtmlEscaped() + "</li>";
    body += "</ul>";
    measureScreen();
    if (courseUsable)
        body += QString("<p><a href='%1'>Open the course anyway</a></p>")
                    .arg(QString::fromStdString(deps_.courseAddress +
                                                contentsPageForClass(screenClass_))
                             .toHtmlEscaped());
    problemPage_ = explanationPage("The settings need attention", body);
    problemOnShow_ = true;
    problemAddress_.clear();
    browser_->setHtml(problemPage_);
    showViewer();
}

// Only the window on show is laid out again. A hidden window changes size when the window manager
// withdraws it (a maximised window gets its normal size back); handled as a resize, that would
// reload the placeholder page behind a secondary window, show the viewer again and take the
// activation from the window the user is typing into.
void ViewerWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The page follows the window at once, also while the window settles after its first
    // showing: a trainee never sees a small page in a big window.
    fitPageToWindow();
    if (isVisible())
        relayout();
}

void ViewerWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        qCDebug(lcViewer) << "window state" << windowState() << "visible" << isVisible() << "size"
                          << size();
        if (isVisible()) {
            showing_->stateChanged();
            relayout();
        }
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Activated the first time, the window would give the keys to its first button: the page
        // takes them. (Not while the window is shown: a focus asked for then changes how the
        // window manager maps it.)
        if (!activatedBefore_) {
            activatedBefore_ = true;
            focusPage();
        }
        emit activated();
    }
}

// A resize: the screen dimensions and the class worked out again, and the page on show loaded
// again, in the variant of the new class where it has one.
void ViewerWindow::relayout() {
    // A window never shown has no size of its own yet; the first showing lays it out.
    if (!showing_->shownBefore())
        return;
    if (showing_->settling()) {
        showing_->checkSettled();
        return;
    }
    // A window that ends where it was (hidden and shown again, say) has not been resized.
    const std::optional<bool> firstLayout =
        showing_->newLayout({size(), windowState().testFlag(Qt::WindowMaximized),
                             deps_.metrics.screenWidth(), deps_.metrics.screenHeight()});
    if (!firstLayout)
        return;
    bringBackOnScreen(*this);
    fitPageToWindow();

    ResizeMeasure m;
    m.clientWidth = width();
    m.clientHeight = height();
    m.captionHeight = deps_.metrics.captionHeight();
    m.screenWidth = deps_.metrics.screenWidth();
    m.screenHeight = deps_.metrics.screenHeight();
    m.maximised = windowState() & Qt::WindowMaximized;
    const ResizeDims d = resizeDims(m, screenWidth_, screenHeight_);
    screenWidth_ = d.screenWidth;
    screenHeight_ = d.screenHeight;
    if (d.setMaximised && !(windowState() & Qt::WindowMaximized))
        setWindowState(windowState() | Qt::WindowMaximized);
    classifyScreen();

    const std::string address = browser_->url().toString(QUrl::FullyEncoded).toStdString();
    const std::string target = relayoutAddress(address, screenClass_, deps_.courseAddress);
    const bool reload = relayoutReloads({.pageOnShow = !address.empty(),
                                         .coursePageShown = coursePageShown_,
                                         .firstLayout = *firstLayout,
                                         .movedOnSinceShown = showing_->movedOnSinceShown(),
                                         .pageFitsClass = target == address});
    if (reload) {
        navigate(target);
        pageShownAgain_ = true;
    }
    if (*firstLayout) {
        qCInfo(lcPageLoad) << (reload ? "first showing over: the page on show loads again"
                                      : "first showing over: nothing loads again");
        emit firstShowingSettled(reload);
    }
}

} // namespace halcyra
