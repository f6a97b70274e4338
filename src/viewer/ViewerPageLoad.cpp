// What the viewer does when its browser completes a page: everything follows from the page's
// name.

#include "ViewerWindow.h"

#include "ContinueBar.h"
#include "FindBar.h"
#include "FreedMemory.h"
#include "HistoryLog.h"
#include "MediaPlayback.h"
#include "NextPage.h"
#include "PageKinds.h"
#include "PageNotes.h"
#include "ReadingState.h"
#include "SearchedWords.h"
#include "ViewerShowing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcPageLoad, "halcyra.viewer.pageload")

namespace halcyra {
namespace {

// What the document came as, and the addresses of its links in document order, read before the
// handler runs.
const QString kReadLinks = QStringLiteral(
    "({type: document.contentType, links: Array.from(document.links, function (l) { return "
    "l.href; })})");

// A course page that came as text (a server that does not know the ".zr" pages) would show its
// markup.
bool isWebPage(const QString& type) {
    return type == QLatin1String("text/html") || type == QLatin1String("application/xhtml+xml");
}

QString jsString(const std::string& s) {
    return QJsonDocument(QJsonArray{QString::fromStdString(s)})
        .toJson(QJsonDocument::Compact)
        .mid(1)
        .chopped(1);
}

} // namespace

void ViewerWindow::readyVideoFor(const QUrl& loading) {
    const auto page =
        pageNameIn(loading.toString(QUrl::FullyEncoded).toStdString(), deps_.courseAddress);
    if (page && classifyPage(*page) == PageKind::VideoTrigger)
        playback().readyVideoPage(*page);
    else if (playback_)
        playback_->forgetReadyVideo();
}

// Behind a video the page comes back once the video's first picture is up, or the video has closed:
// a page asked for meanwhile is not undone, and a video closed by then leaves on show what the
// trainee saw, not the blank trigger page, until its page is back.
void ViewerWindow::returnFromTriggerPage() {
    const PageKind kind = classifyPage(currentPage_);
    if ((kind != PageKind::VideoTrigger && kind != PageKind::NarrationTrigger) || pageOnItsWay())
        return;
    // Held only while a page is on its way back: with nothing to go back to, nothing would end it.
    const bool hold = kind == PageKind::VideoTrigger && !playback().backdrop()->isVisible() &&
                      browser_->history()->canGoBack();
    if (returnToPageBefore() && hold) {
        paintingHeldForReturn_ = true;
        browser_->setUpdatesEnabled(false);
    }
}

// A page of the course's text that links a video or a narration keeps a player warm for it, so that
// the medium starts without the media framework's own start; a page that links none lets it go.
void ViewerWindow::keepPlayerWarmFor(const std::vector<std::string>& links) {
    if (linksAMedium(links, deps_.courseAddress))
        playback().keepPlayerWarm(true);
    else if (playback_)
        playback_->keepPlayerWarm(false);
}

void ViewerWindow::loadEnded(const QWebEngineLoadingInfo& load) {
    // A load stopped, or replaced by another before it ended, shows no page of its own.
    if (load.status() == QWebEngineLoadingInfo::LoadStoppedStatus)
        return;
    if (load.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
        loadFailed(load);
        return;
    }
    pageArrived();
}

void ViewerWindow::pageArrived() {
    const std::string location = browser_->url().toString(QUrl::FullyEncoded).toStdString();
    const auto page = pageNameIn(location, deps_.courseAddress);
    if (!page) {
        handleCompletedPage(location, {});
        return;
    }
    extras_->keepZoom();
    // The window shows as soon as a course page has loaded, while its links are read (it is on
    // show already when it opened the course itself).
    if (!isVisible())
        showViewer();
    if (!coursePageShown_)
        qCInfo(lcPageLoad) << "viewer shown with its first page";
    if (!pageNeedsLinks(classifyPage(*page))) {
        handleCompletedPage(location, {});
        return;
    }
    const int generation = links_.beginReading();
    QPointer<ViewerWindow> self(this);
    browser_->page()->runJavaScript(kReadLinks, QWebEngineScript::ApplicationWorld,
                                    [self, location, generation](const QVariant& result) {
                                        if (!self || self->closing_)
                                            return;
                                        const QVariantMap read = result.toMap();
                                        const QString type = read.value("type").toString();
                                        if (!isWebPage(type)) {
                                            if (self->links_.isCurrent(generation))
                                                self->showPageOfWrongType(location, type);
                                            return;
                                        }
                                        std::vector<std::string> links;
                                        for (const QVariant& href : read.value("links").toList())
                                            links.push_back(href.toString().toStdString());
                                        auto handle = [self, location, generation, links] {
                                            if (!self || self->closing_)
                                                return;
                                            self->links_.endReading(generation);
                                            self->handleCompletedPage(location, links);
                                        };
                                        if (self->linksGate_)
                                            self->linksGate_(handle);
                                        else
                                            handle();
                                    });
}

// A page that did not arrive is no completed page: it is not logged and gives no links; the
// viewer says what it tried and why it failed, instead of the browser's own error page.
void ViewerWindow::loadFailed(const QWebEngineLoadingInfo& load) {
    constexpr int kAbortedByAnotherLoad = -3;
    if (load.errorDomain() == QWebEngineLoadingInfo::InternalErrorDomain &&
        load.errorCode() == kAbortedByAnotherLoad)
        return;
    QString reason;
    switch (load.errorDomain()) {
    case QWebEngineLoadingInfo::HttpStatusCodeDomain:
        reason = QString("the course server answered with the error %1").arg(load.errorCode());
        break;
    case QWebEngineLoadingInfo::CertificateErrorDomain:
        reason = certificateProblem_.isEmpty()
                     ? "the server's certificate was refused (" + load.errorString() + ")"
                     : certificateProblem_;
        break;
    default:
        reason = "the course server did not answer (" + load.errorString() + ")";
        break;
    }
    certificateProblem_.clear();
    if (playback_)
        playback_->forgetReadyVideo();
    qCWarning(lcPageLoad) << "failed" << load.url().toString() << reason;
    showFailedPage(load.url(), reason);
}

void ViewerWindow::showFailedPage(const QUrl& address, const QString& reason) {
    links_.stopReading();
    pageShownAgain_ = false;
    // The explanation stands in the place of the page that did not come: << leads back to the page
    // the trainee was on, and >> keeps its target (the page that did not come, when it was >>).
    if (!pageBefore_.empty())
        links_.setTarget(PageLink::Previous, pageBefore_);
    showCourseProblem(address.toString(), reason);
}

void ViewerWindow::showPageOfWrongType(const std::string& location, const QString& type) {
    qCWarning(lcPageLoad) << "not a web page:" << location.c_str() << "came as" << type;
    showFailedPage(QUrl(QString::fromStdString(location)),
                   QString("the course server sent the page as %1, not as a web page (text/html). "
                           "A web server must send the course's .zr pages as text/html: see "
                           "\"Serving the course from a school's own web server\" in the README")
                       .arg(type.isEmpty() ? QString("an unknown type") : type));
}

void ViewerWindow::handleCompletedPage(const std::string& location,
                                       const std::vector<std::string>& links) {
    ++pagesHandled_;
    const auto page = pageNameIn(location, deps_.courseAddress);
    currentPage_ = page.value_or(location);
    // A page shown again (for a new layout, on the way back from a trigger page or the History
    // window) is no visit: it is not logged again.
    pageIsVisit_ = !pageShownAgain_;
    pageShownAgain_ = false;
    if (page) {
        if (!isVisible())
            showViewer();
        coursePageShown_ = true;
        problemOnShow_ = false;
        if (pageNeedsLinks(classifyPage(*page)))
            pageBefore_ = location;
        setWindowTitle(QString::fromStdString(captionFor(currentPage_)));
        qCInfo(lcPageLoad) << "completed" << currentPage_.c_str();
        // The offer is the start's: it goes once the trainee is on another page.
        if (continueBar_->offered() && pageIsVisit_ &&
            classifyPage(currentPage_) != PageKind::ContentsPage)
            continueBar_->hide();
        showSearchedWords();
        if (playback_ && classifyPage(currentPage_) != PageKind::VideoTrigger)
            playback_->forgetReadyVideo();

        switch (classifyPage(currentPage_)) {
        case PageKind::VideoTrigger:
            playback().playVideoPage(currentPage_);
            break;
        case PageKind::NarrationTrigger:
            playback().playNarrationPage(currentPage_);
            break;
        case PageKind::ModulePage:
        case PageKind::ObjectivesPage:
            links_.take(links);
            keepPlayerWarmFor(links);
            break;
        case PageKind::SearchPage:
            emit windowPageCompleted(WindowKind::Search);
            break;
        case PageKind::IndexPage:
            emit windowPageCompleted(WindowKind::Index);
            break;
        case PageKind::HistoryPage:
            emit windowPageCompleted(WindowKind::History);
            break;
        case PageKind::AltContentsPage:
            openAlternativeContents(links.size());
            break;
        case PageKind::ModuleStart:
        case PageKind::ObjectivesStart:
            openClassVariant(classPageBase(currentPage_), links);
            break;
        case PageKind::ContentsPage:
            links_.take(links);
            keepPlayerWarmFor(links);
            logVisit();
            offerContinuing();
            break;
        case PageKind::Ordinary:
            links_.take(links);
            keepPlayerWarmFor(links);
            logVisit();
            break;
        }
    }
    notes_->pageHandled(QUrl(QString::fromStdString(location)), page);
    fitPageToWindow();
    links_.setStartedByBack(false);
    // A command that came while the links were read follows this page's own.
    if (auto address = links_.takeWaiting())
        navigate(*address);
    returnFreedMemorySoon(); // what the page before held
    emit pageHandled(QString::fromStdString(currentPage_));
    prepareNextPage();
}

// Shortly after a page the trainee stays on (its handling asked for no other): its own painting
// and pictures come first. Not behind a page that plays a medium or opens a window: the trainee
// does not turn pages from there, and the load would compete with the window's showing. While a
// video is on show (over the page it was linked from) the preparation waits for it to close: its
// load would compete with the video's start and its pictures.
void ViewerWindow::prepareNextPage(int afterMs) {
    const int asked = navigationsAsked_;
    QTimer::singleShot(afterMs, this, [this, asked] {
        if (asked == navigationsAsked_ && playback_ && playback_->backdrop() &&
            playback_->backdrop()->isVisible()) {
            constexpr int kLookAgainMs = 500;
            prepareNextPage(kLookAgainMs);
            return;
        }
        const std::string& next = links_.target(PageLink::Next);
        if (asked != navigationsAsked_ || closing_ || !isVisible() || pageOnItsWay() ||
            !pageNeedsLinks(classifyPage(currentPage_)) || links_.reading() || problemOnShow_ ||
            notes_->listOnShow() || next.empty() || !pageNameIn(next, deps_.courseAddress) ||
            next == browser_->url().toString(QUrl::FullyEncoded).toStdString())
            return;
        nextPage_->prepare(QUrl(QString::fromStdString(next)), *browser_->page());
    });
}

// While another window of the course is on show the page waits unprepared: its load would compete
// with that window's showing. It is prepared again when the course comes back.
void ViewerWindow::hideEvent(QHideEvent* event) {
    nextPage_->discard();
    QWidget::hideEvent(event);
}

// Once the window manager has given the course back its place and the keys.
void ViewerWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    constexpr int kAfterShowingMs = 1000;
    prepareNextPage(kAfterShowingMs);
}

bool ViewerWindow::nextPageReady() const {
    return nextPage_->readyFor(QUrl(QString::fromStdString(links_.target(PageLink::Next))));
}

// Page Down or >> with the page it leads to ready: confirmed with the server, shown at once, and
// then handled as any page that arrived. Changed on the server, it is loaded anew.
void ViewerWindow::turnToPreparedPage(const QUrl& address) {
    if (!beginNavigation(true))
        return;
    const int asked = navigationsAsked_;
    nextPage_->take(address, [this, asked, address](QWebEnginePage* page) {
        if (asked != navigationsAsked_ || closing_) {
            delete page;
            return;
        }
        if (page)
            showPreparedPage(page);
        else if (!browser_->page()->isLoading()) // no other load took the view meanwhile
            browser_->load(address);
    });
}

void ViewerWindow::showPreparedPage(QWebEnginePage* page) {
    QWebEnginePage* before = browser_->page();
    const bool hadKeys = browser_->hasFocus() || browser_->isAncestorOf(focusWidget());
    disconnect(before, nullptr, this, nullptr);
    disconnect(before, nullptr, loadWatch_, nullptr);
    page->setParent(browser_);
    browser_->setPage(page);
    before->deleteLater();
    connectPage(page);
    extras_->findBar()->followPage();
    // The page takes the keys as the one before had them (Space, the arrows scroll it).
    if (hadKeys)
        focusPage();
    navigationPending_ = false;
    showing_->loadStarted();
    qCInfo(lcPageLoad) << "prepared page shown" << browser_->url().toString();
    pageArrived();
}

void ViewerWindow::logVisit() {
    if (!pageIsVisit_)
        return;
    appendHistory(deps_.userDataDir, currentPage_);
    // The contents page the viewer opens by itself is not where the trainee stopped: a start left
    // at once keeps the page of the session before.
    reading_->visited(currentPage_, browser_->title(), openingPageSeen_);
    openingPageSeen_ = true;
}

void ViewerWindow::offerContinuing() {
    if (continueDecided_)
        return;
    continueDecided_ = true;
    const auto& last = reading_->lastBefore();
    if (!last || !offersContinuing(classifyPage(last->page)))
        return;
    QString title = last->title;
    if (deps_.listedTitle) {
        const auto listed = deps_.listedTitle(last->page);
        if (!listed) {
            qCInfo(lcPageLoad) << "the page seen last is no longer in the course:"
                               << last->page.c_str();
            return;
        }
        if (!listed->empty())
            title = QString::fromStdString(*listed);
    }
    if (title.trimmed().isEmpty())
        title = QString::fromStdString(last->page);
    continueWith_ = last->page;
    qCInfo(lcPageLoad) << "offered to continue with" << last->page.c_str();
    continueBar_->offer(title.trimmed());
    fitPageToWindow();
}

void ViewerWindow::continueReading() {
    if (!continueBar_->offered() || !continueWith_)
        return;
    continueBar_->hide();
    fitPageToWindow();
    navigate(deps_.courseAddress + *continueWith_);
}

void ViewerWindow::showSearchedWords() {
    wordsOnShow_ = !wordsForNextPage_.isEmpty();
    if (wordsOnShow_)
        markSearchedWords(browser_->page(), wordsForNextPage_);
    wordsForNextPage_.clear();
}

void ViewerWindow::openAlternativeContents(std::size_t linkCount) {
    classifyScreen();
    const std::string contents = deps_.courseAddress + contentsPageForClass(screenClass_);
    links_.setAll(contents);
    if (linkCount > 5)
        browser_->page()->runJavaScript("document.links[5].href = " + jsString(contents) + ";",
                                        QWebEngineScript::ApplicationWorld);
    logVisit();
}

// A module or objectives start page forwards to the page made for the screen-size class.
void ViewerWindow::openClassVariant(const std::string& base,
                                    const std::vector<std::string>& links) {
    if (links_.startedByBack()) {
        // Back from the class page: step over the start page, which would only forward again.
        goBack();
        links_.setStartedByBack(false);
        return;
    }
    links_.take(links);
    if (auto letter = classLetter(screenClass_))
        navigate(deps_.courseAddress + base + *letter + ".zr");
    logVisit();
}

} // namespace halcyra
