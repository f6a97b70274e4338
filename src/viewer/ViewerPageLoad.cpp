// What the viewer does when its browser completes a page: everything follows from the page's
// name.

#include "ViewerWindow.h"

#include "HistoryLog.h"
#include "PageDispatch.h"
#include "Playback.h"
#include "HistoryWindow.h"
#include "IndexWindow.h"
#include "SearchWindow.h"
#include "SplashWindow.h"
#include "WaitOneSecond.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcPageLoad, "halcyra.viewer.pageload")

namespace halcyra {
namespace {

// The addresses of the page's links in document order, read before the handler runs.
const QString kReadLinks = QStringLiteral("Array.from(document.links, function (l) { return l.href; })");

QString jsString(const std::string& s) {
    return QJsonDocument(QJsonArray{QString::fromStdString(s)}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

} // namespace

void ViewerWindow::onLoadFinished(bool ok) {
    const std::string location = web_->url().toString(QUrl::FullyEncoded).toStdString();
    if (!ok && !coursePageShown_ && !problemShown_) {
        // The first course page did not arrive: explain instead of staying hidden.
        showCourseProblem(QString::fromStdString(location), "the course server did not answer");
        return;
    }
    if (isOutsideCourse(location)) {
        handleCompletedPage(location, {});
        return;
    }
    QPointer<ViewerWindow> self(this);
    web_->page()->runJavaScript(kReadLinks, QWebEngineScript::ApplicationWorld,
                                [self, location](const QVariant& result) {
                                    if (!self)
                                        return;
                                    std::vector<std::string> links;
                                    for (const QVariant& href : result.toList())
                                        links.push_back(href.toString().toStdString());
                                    self->handleCompletedPage(location, links);
                                });
}

void ViewerWindow::handleCompletedPage(const std::string& location,
                                       const std::vector<std::string>& links) {
    CurPage_ = location;
    if (!isOutsideCourse(location)) {
        if (!isVisible())
            showViewer();
        coursePageShown_ = true;
        CurPage_ = pageNameOf(location);
        setWindowTitle(QString::fromStdString(captionFor(CurPage_)));
        qCInfo(lcPageLoad) << "completed" << CurPage_.c_str();

        switch (classifyPage(CurPage_)) {
        case PageKind::VideoTrigger: playback_->PlayVideoPage(CurPage_); break;
        case PageKind::NarrationTrigger: playback_->PlayNarrationPage(CurPage_); break;
        case PageKind::ModulePage:
        case PageKind::ObjectivesPage: readLinkTargets(links); break;
        case PageKind::SearchPage: openSecondaryWindow(*frmSearch_, SearchLoaded_, false); break;
        case PageKind::IndexPage: openSecondaryWindow(*frmIndex_, IndexLoaded_, false); break;
        case PageKind::HistoryPage: openSecondaryWindow(*frmHist_, HistLoaded_, true); break;
        case PageKind::AltContentsPage: openAlternativeContents(links.size()); break;
        case PageKind::ModuleStart:
        case PageKind::ObjectivesStart: OpenClassPage(classPageBase(CurPage_), links); break;
        case PageKind::ContentsPage:
        case PageKind::Ordinary:
            readLinkTargets(links);
            AppendHistory(deps_.billDir, CurPage_);
            break;
        }
    }
    fitPaneToWindow();
    BackPressed_ = false;
    ++pageLoadsHandled_;
}

void ViewerWindow::readLinkTargets(const std::vector<std::string>& links) {
    // A link the page does not have leaves its target as it was.
    if (links.size() > 0)
        SecnLink_ = links[0];
    if (links.size() > 1)
        PrevLink_ = links[1];
    if (links.size() > 2)
        NextLink_ = links[2];
}

void ViewerWindow::openAlternativeContents(std::size_t linkCount) {
    ClassifyScreen();
    const std::string contents = deps_.fileLocn + contentsPageForClass(ScreenSize_);
    SecnLink_ = PrevLink_ = NextLink_ = contents;
    if (linkCount > 5)
        web_->page()->runJavaScript("document.links[5].href = " + jsString(contents) + ";",
                                    QWebEngineScript::ApplicationWorld);
    AppendHistory(deps_.billDir, CurPage_);
}

void ViewerWindow::OpenClassPage(const std::string& base, const std::vector<std::string>& links) {
    if (BackPressed_) {
        // Back from the class page: step over the start page, which would only forward again.
        web_->back();
        BackPressed_ = false;
        return;
    }
    readLinkTargets(links);
    if (auto letter = classLetter(ScreenSize_))
        navigate(deps_.fileLocn + base + *letter + ".zr");
    AppendHistory(deps_.billDir, CurPage_);
}

void ViewerWindow::openSecondaryWindow(SecondaryWindow& window, bool& loaded, bool reloadEveryVisit) {
    WaitOneSecond();
    if (loaded) {
        if (reloadEveryVisit)
            window.load();
        else
            window.show();
    } else {
        loaded = true;
        const QRect frame = frameGeometry();
        frmSplsh_->move(frame.left() + frame.width() / 3, frame.top() + frame.height() / 3);
        frmSplsh_->show();
        frmSplsh_->repaint();
        window.load();
    }
    frmSplsh_->hide();
}

void ViewerWindow::navigate(const std::string& address) {
    web_->load(QUrl(QString::fromStdString(address)));
}

} // namespace halcyra
