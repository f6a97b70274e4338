#include "ViewerWindow.h"

#include "CourseRequests.h"
#include "FloatingWindow.h"
#include "FrameWidgets.h"
#include "MediaAddress.h"
#include "KeyPreview.h"
#include "PageDispatch.h"
#include "PagePrinter.h"
#include "Playback.h"
#include "SplashWindow.h"
#include "Relayout.h"
#include "HistoryWindow.h"
#include "IndexWindow.h"
#include "SearchWindow.h"
#include "Toolbar.h"
#include "Twips.h"

#include <QApplication>
#include <QScreen>
#include <QEvent>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QVideoWidget>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcViewer, "halcyra.viewer")
Q_DECLARE_LOGGING_CATEGORY(lcPageLoad)

namespace halcyra {
namespace {

// How long the first course page may take before the viewer explains why nothing shows.
constexpr int kFirstPageWaitMs = 30000;
constexpr int kSettleDelayMs = 500;
constexpr int kSettleLimitMs = 3000;

} // namespace

ViewerWindow::ViewerWindow(ViewerDeps deps) : deps_(std::move(deps)) {
    setObjectName("frmZR");
    setWindowTitle("   Halcyra");
    setGeometry(twipsToPixels(1560), twipsToPixels(1950), twipsToPixels(19200),
                twipsToPixels(12000));
    buildControls();
    buildToolbar();
    buildTimers();

    secondaryContext_ = SecondaryContext{
        this,
        [this](const std::string& address) { navigate(address); },
        [this] { web_->back(); },
        [this] { return ScreenSize_; },
        [this] { EndZR(); },
        [this](QLabel* overlay, QWidget* window) { printer_->cmdPrint(overlay, window); },
        [this](WindowKind k) -> SecondaryWindow* {
            switch (k) {
            case WindowKind::Search: return frmSearch_.get();
            case WindowKind::Index: return frmIndex_.get();
            case WindowKind::History: break;
            }
            return frmHist_.get();
        },
        deps_.fileLocn,
        deps_.billDir,
        deps_.programDir,
        deps_.calculator,
        &deps_.boxes,
        &deps_.starter,
        &deps_.activator};
    frmSearch_ = std::make_unique<SearchWindow>(secondaryContext_);
    frmIndex_ = std::make_unique<IndexWindow>(secondaryContext_);
    frmHist_ = std::make_unique<HistoryWindow>(secondaryContext_);
    frmSplsh_ = std::make_unique<SplashWindow>();
    playback_ = new Playback(
        Playback::Parts{web_, picAVI_, WMP1_, deps_.fileLocn,
                        [this] { return QSize(ScreenWidth_, ScreenHeight_); }},
        this);
    connectCommands();
    // Set last: the state change runs the resize handling, which needs every control.
    setWindowState(Qt::WindowMaximized);

}

ViewerWindow::~ViewerWindow() { delete withfile_; }

QWidget* ViewerWindow::withfile() const { return withfile_; }

SecondaryWindow* ViewerWindow::frmSearch() const { return frmSearch_.get(); }
SecondaryWindow* ViewerWindow::frmIndex() const { return frmIndex_.get(); }
SecondaryWindow* ViewerWindow::frmHist() const { return frmHist_.get(); }

void ViewerWindow::buildControls() {
    web_ = new QWebEngineView(this);
    handleCourseRequests(web_, deps_.fileLocn, [this](const std::string& commandLine) {
        deps_.starter.start(deps_.programPath, {commandLine}, WindowStyle::NormalWithFocus);
    });
    web_->setObjectName("Web1");
    web_->setAccessibleName("Course page");
    web_->setGeometry(0, twipsToPixels(360), twipsToPixels(19200), twipsToPixels(12000));
    // A course request link ("halcyra-run:") is a load that is aborted at once, the page staying
    // as it is: its end is no completed page.
    connect(web_->page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& load) {
        if (load.url().scheme() == QLatin1String(kCourseRequestScheme))
            return;
        if (load.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            ++navigationsStarted_;
        else
            onLoadFinished(load.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
    });
    printer_ = new PagePrinter(web_, deps_.boxes, this);
    // Keys reach the window's handlers whichever control has the focus, the page included.
    new KeyPreview(this, [this](QKeyEvent* e) {
        const int character = e->text().isEmpty() ? 0 : e->text().at(0).unicode();
        return KeyDown(virtualKeyOf(e->key()), e->modifiers()) || KeyPress(character);
    });

    picHelp_ = buildHelpOverlay(this, QRect(600, 720, 12315, 10425));

    picAVI_ = new QWidget(this);
    picAVI_->setObjectName("picAVI");
    picAVI_->setAccessibleName("Video backdrop");
    picAVI_->setAutoFillBackground(true);
    QPalette black = picAVI_->palette();
    black.setColor(QPalette::Window, Qt::black);
    picAVI_->setPalette(black);
    picAVI_->setGeometry(0, 0, twipsToPixels(1215), twipsToPixels(495));
    picAVI_->hide();

    WMP1_ = new QVideoWidget(this);
    WMP1_->setObjectName("WMP1");
    WMP1_->setAccessibleName("Media player");
    WMP1_->setGeometry(0, 0, twipsToPixels(13050), twipsToPixels(9600));
    WMP1_->hide();
}

void ViewerWindow::buildToolbar() { buttons_ = halcyra::buildToolbar(this, viewerToolbar()); }

void ViewerWindow::buildTimers() {
    struct TimerSetup {
        QTimer& timer;
        const char* name;
        int interval;
    };
    const TimerSetup timers[] = {{TimerPLC_, "TimerPLC", 1000}, {TimerPop_, "TimerPop", 50},
                          {Timer3D_, "Timer3D", 1000},   {TimerCL_, "TimerCL", 1000},
                          {TimerEnd_, "TimerEnd", 1000}};
    for (const TimerSetup& s : timers) {
        s.timer.setObjectName(s.name);
        s.timer.setInterval(s.interval);
        s.timer.setParent(this);
    }
    connect(&TimerEnd_, &QTimer::timeout, this, &ViewerWindow::endWatchTick);

    firstPageWatch_.setSingleShot(true);
    firstPageWatch_.setInterval(kFirstPageWaitMs);
    connect(&firstPageWatch_, &QTimer::timeout, this, &ViewerWindow::firstPageOverdue);
}

void ViewerWindow::LastBit() {
    if (auto w = toInt16(deps_.metrics.screenWidth()))
        ScreenWidth_ = *w;
    if (auto h = toInt16(deps_.metrics.screenHeight()))
        ScreenHeight_ = *h;
    ClassifyScreen();
    const std::string address = deps_.fileLocn + contentsPageForClass(ScreenSize_);
    qCInfo(lcViewer) << "opening" << address.c_str() << "for screen class" << ScreenSize_;
    web_->load(QUrl(QString::fromStdString(address)));
    firstPageWatch_.start();
    TimerEnd_.start();
}

void ViewerWindow::ClassifyScreen() {
    ScreenSize_ = halcyra::ClassifyScreen(ScreenWidth_, ScreenHeight_, ScreenSize_);
    picAVI_->move(0, 0);
    picAVI_->resize(ScreenWidth_, ScreenHeight_);
}

void ViewerWindow::EndZR() {
    TimerEnd_.stop();
    deps_.channels.CloseChannels();
    deps_.endProcess();
}

void ViewerWindow::endWatchTick() {
    if (auto request = deps_.channels.TakeNarrationRequest()) {
        if (*request == "v0000")
            playback_->StopMedia();
        else
            playback_->PlayNarration(twoCharactersAt(*request, 2), *request);
    }
    if (deps_.channels.AmplisNamePresent()) {
        if (!withfile_)
            withfile_ = new FloatingWindow(
                FloatingDeps{deps_.channels, deps_.activator, deps_.boxes,
                             [this] { FromWithfile_ = true; }, [this] { EndZR(); },
                             [this] { unloadWithfile(); }},
                deps_.metrics.screenWidth());
    } else {
        unloadWithfile();
    }
    if (deps_.channels.LadderonEndRaised())
        EndZR();
}

void ViewerWindow::unloadWithfile() {
    // While its quit question stands the window stays (the question lives in it); the first watch
    // after the answer finds the name still cleared and unloads it then, unless Yes ended the course.
    if (!withfile_ || withfile_->isAsking())
        return;
    withfile_->hide();
    withfile_->deleteLater();
    withfile_ = nullptr;
}

void ViewerWindow::fitPaneToWindow() {
    web_->resize(width(), height());
}

void ViewerWindow::showViewer() {
    firstPageWatch_.stop();
    const bool first = !shownBefore_;
    shownBefore_ = true;
    if (first)
        navigationsAtFirstShow_ = navigationsStarted_;
    const Qt::WindowStates wanted = first ? Qt::WindowMaximized : windowState();
    settling_ = true;
    const int generation = ++settleGeneration_;
    setWindowState(wanted);
    show();
    raise();
    activateWindow();
    // The web engine's surface makes the window manager drop the state asked for when the window
    // is mapped. While the window settles its size changes pass unhandled; once mapped, the state
    // is asked for again if it was lost. Settling ends when the window is back where it was (shown
    // again), or after a while; the resize handling then runs if anything really changed.
    settleAsked_ = false;
    QTimer::singleShot(kSettleDelayMs, this, [this, wanted, generation] {
        if (generation != settleGeneration_)
            return;
        settleAsked_ = true;
        if (windowState() != wanted)
            setWindowState(wanted);
        else
            checkSettled();
    });
    QTimer::singleShot(kSettleLimitMs, this, [this, generation] {
        if (generation == settleGeneration_)
            finishSettling();
    });
    qCInfo(lcPageLoad) << "viewer shown";
}

void ViewerWindow::finishSettling() {
    if (!settling_)
        return;
    settling_ = false;
    runResize();
}

void ViewerWindow::checkSettled() {
    if (!settling_)
        return;
    const bool maximised = windowState() & Qt::WindowMaximized;
    const bool firstShow = lastResize_.client.isEmpty();
    // Shown for the first time: settled once it fills the screen's free area.
    if (firstShow && settleAsked_ && maximised && screen() &&
        frameGeometry().size() == screen()->availableGeometry().size())
        finishSettling();
    // Shown again at the size and state it had: nothing was resized.
    if (!firstShow && lastResize_.client == size() && lastResize_.maximised == maximised)
        finishSettling();
}

void ViewerWindow::firstPageOverdue() {
    if (!coursePageShown_ && !problemShown_)
        showCourseProblem(QString::fromStdString(deps_.fileLocn),
                          "no course page arrived within 30 seconds");
}

void ViewerWindow::showCourseProblem(const QString& address, const QString& reason) {
    problemShown_ = true;
    qCWarning(lcViewer) << "course not shown:" << address << reason;
    const QString html =
        QString("<html><head><title>Halcyra</title></head>"
                "<body style='font-family:sans-serif;margin:48px;color:#1d2b3a'>"
                "<h2>The course could not be shown</h2>"
                "<p>The viewer tried to open the course at <b>%1</b>, but %2.</p>"
                "<p>Check that the course server can be reached, or set the environment "
                "variable <b>HALCYRA_COURSE</b> to the course's address (ending in "
                "<code>/zr_cbt/zr/</code>) or to a local folder that holds "
                "<code>zr_cbt/zr/</code>, then start the viewer again.</p></body></html>")
            .arg(address.toHtmlEscaped(), reason.toHtmlEscaped());
    web_->setHtml(html);
    showViewer();
}

// Only the window on show is laid out again. A hidden window changes size when the window manager
// withdraws it (a maximised window gets its normal size back); handled as a resize, that would
// reload the placeholder page behind a secondary window, show the viewer again and take the
// activation from the window the user is typing into.
void ViewerWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible())
        runResize();
}

void ViewerWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        if (isVisible())
            runResize();
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        frmHist_->hide();
        frmIndex_->hide();
        frmSearch_->hide();
    }
}

void ViewerWindow::runResize() {
    // A window never shown has no size of its own yet; the first showing lays it out.
    if (!shownBefore_)
        return;
    if (settling_) {
        checkSettled();
        return;
    }
    // A window that ends where it was (hidden and shown again, say) has not been resized.
    const ResizeKey key{size(), windowState().testFlag(Qt::WindowMaximized), deps_.metrics.screenWidth(),
                        deps_.metrics.screenHeight()};
    if (key == lastResize_)
        return;
    const bool firstLayout = lastResize_.client.isEmpty();
    lastResize_ = key;
    if (windowState() == Qt::WindowNoState && x() < 0)
        move(twipsToPixels(1500), twipsToPixels(1500));
    fitPaneToWindow();

    ResizeMeasure m;
    m.clientWidth = width();
    m.clientHeight = height();
    m.captionHeight = deps_.metrics.captionHeight();
    m.screenWidth = deps_.metrics.screenWidth();
    m.screenHeight = deps_.metrics.screenHeight();
    m.maximised = windowState() & Qt::WindowMaximized;
    const ResizeDims d = resizeDims(m, ScreenWidth_, ScreenHeight_);
    ScreenWidth_ = d.screenWidth;
    ScreenHeight_ = d.screenHeight;
    if (d.setMaximised && !(windowState() & Qt::WindowMaximized))
        setWindowState(windowState() | Qt::WindowMaximized);
    ClassifyScreen();

    // The page on show is loaded again, in the variant of the new class where it has one. Before
    // any page has been asked for there is nothing to reload. The first showing's layout concerns
    // the page that was on show then: once the trainee has moved on, it reloads nothing.
    const std::string address = web_->url().toString(QUrl::FullyEncoded).toStdString();
    if (address.empty() || !coursePageShown_)
        return;
    if (firstLayout && navigationsStarted_ != navigationsAtFirstShow_)
        return;
    const std::string target = relayoutAddress(address, ScreenSize_, deps_.fileLocn);
    web_->load(QUrl(QString::fromStdString(target)));
}

} // namespace halcyra
