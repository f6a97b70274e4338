#include "ShownTitleWatch.h"

#include "PageKinds.h"
#include "ViewerWindow.h"

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace halcyra {

ShownTitleWatch::ShownTitleWatch(const ViewerWindow& viewer, std::string courseAddress,
                                 QObject* parent)
    : QObject(parent), viewer_(viewer), courseAddress_(std::move(courseAddress)) {
    connect(&viewer, &ViewerWindow::pageHandled, this, &ShownTitleWatch::pageHandled);
}

void ShownTitleWatch::pageHandled() {
    QWebEnginePage* page = viewer_.browser()->page();
    const auto file =
        pageNameIn(page->url().toString(QUrl::FullyEncoded).toStdString(), courseAddress_);
    if (!file)
        return; // a page of the viewer's own
    const bool contents = classifyPage(*file) == PageKind::ContentsPage;
    // The document's title is its first <title> with white space collapsed, as the indexer reads
    // it, and empty without one; the page's title() would be its address then.
    page->runJavaScript(
        "document.title", QWebEngineScript::ApplicationWorld,
        [self = QPointer<ShownTitleWatch>(this), file = *file, contents](const QVariant& title) {
            if (self && title.typeId() == QMetaType::QString)
                self->pages_.shown(file, title.toString().toStdString(), contents);
        });
}

} // namespace halcyra
