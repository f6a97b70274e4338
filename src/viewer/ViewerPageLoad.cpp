// What the viewer does when its browser completes a page: everything follows from the page's
// name.

#include "ViewerWindow.h"

#include "FreedMemory.h"
#include "HistoryLog.h"
#include "MediaPlayback.h"
#include "PageDispatch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcPageLoad, "halcyra.viewer.pageload")

namespace halcyra {
namespace {

// The addresses of the page's links in document order, read before the handler runs.
const QString kReadLinks =
    QStringLiteral("Array.from(document.links, function (l) { return l.href; })");

QString jsString(const std::string& s) {
    return QJsonDocument(QJsonArray{QString::fromStdString(s)})
        .toJson(QJsonDocument::Compact)
        .mid(1)
        .chopped(1);
}

} // namespace

void ViewerWindow::loadEnded(bool ok) {
    const std::string location = browser_->url().toString(QUrl::FullyEncoded).toStdString();
    if (!ok && !coursePageShown_ && !problemShown_) {
        // The first course page did not arrive: explain instead of staying hidden.
        showCourseProblem(QString::fromStdString(location), "the course server did not answer");
        return;
    }
    if (isOutsideCourse(location)) {
        handleCompletedPage(location, {});
        return;
    }
    extras_->keepZoom();
    // The window shows as soon as a course page has loaded, while its links are read.
    if (!isVisible())
        showViewer();
    if (!pageNeedsLinks(classifyPage(pageNameOf(location)))) {
        handleCompletedPage(location, {});
        return;
    }
    QPointer<ViewerWindow> self(this);
    browser_->page()->runJavaScript(kReadLinks, QWebEngineScript::ApplicationWorld,
                                    [self, location](const QVariant& result) {
                                        if (!self || self->closing_)
                                            return;
                                        std::vector<std::string> links;
                                        for (const QVariant& href : result.toList())
                                            links.push_back(href.toString().toStdString());
                                        self->handleCompletedPage(location, links);
                                    });
}

void ViewerWindow::handleCompletedPage(const std::string& location,
                                       const std::vector<std::string>& links) {
    ++pagesHandled_;
    currentPage_ = location;
    if (!isOutsideCourse(location)) {
        if (!isVisible())
            showViewer();
        coursePageShown_ = true;
        currentPage_ = pageNameOf(location);
        setWindowTitle(QString::fromStdString(captionFor(currentPage_)));
        qCInfo(lcPageLoad) << "completed" << currentPage_.c_str();

        switch (classifyPage(currentPage_)) {
        case PageKind::VideoTrigger:
            playback().playVideoPage(currentPage_);
            break;
        case PageKind::NarrationTrigger:
            playback().playNarrationPage(currentPage_);
            break;
        case PageKind::ModulePage:
        case PageKind::ObjectivesPage:
            readLinkTargets(links);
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
        case PageKind::Ordinary:
            readLinkTargets(links);
            appendHistory(deps_.userDataDir, currentPage_);
            break;
        }
    }
    fitPageToWindow();
    backPressed_ = false;
    returnFreedMemorySoon(); // what the page before held
    emit pageHandled(QString::fromStdString(currentPage_));
}

void ViewerWindow::readLinkTargets(const std::vector<std::string>& links) {
    // A link the page does not have leaves its target as it was.
    if (links.size() > 0)
        sectionLink_ = links[0];
    if (links.size() > 1)
        previousLink_ = links[1];
    if (links.size() > 2)
        nextLink_ = links[2];
}

void ViewerWindow::openAlternativeContents(std::size_t linkCount) {
    classifyScreen();
    const std::string contents = deps_.courseAddress + contentsPageForClass(screenClass_);
    sectionLink_ = previousLink_ = nextLink_ = contents;
    if (linkCount > 5)
        browser_->page()->runJavaScript("document.links[5].href = " + jsString(contents) + ";",
                                        QWebEngineScript::ApplicationWorld);
    appendHistory(deps_.userDataDir, currentPage_);
}

// A module or objectives start page forwards to the page made for the screen-size class.
void ViewerWindow::openClassVariant(const std::string& base,
                                    const std::vector<std::string>& links) {
    if (backPressed_) {
        // Back from the class page: step over the start page, which would only forward again.
        goBack();
        backPressed_ = false;
        return;
    }
    readLinkTargets(links);
    if (auto letter = classLetter(screenClass_))
        navigate(deps_.courseAddress + base + *letter + ".zr");
    appendHistory(deps_.userDataDir, currentPage_);
}

} // namespace halcyra
