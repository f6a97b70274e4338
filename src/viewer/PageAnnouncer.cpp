#include "PageAnnouncer.h"

#include "LiveAnnouncement.h"
#include "PageAnnouncement.h"
#include "PageKinds.h"
#include "ViewerWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcAnnounce, "halcyra.viewer.announce")

namespace halcyra {
namespace {

// How often, and for how long, the page's document is looked for: the engine hands a new page's
// accessible document over a moment after the page has loaded, and for a page prepared in the
// background once it is in the view.
constexpr int kLookAgainMs = 100;
constexpr int kLookForMs = 3000;

// The web engine's document under the view, which is its only child.
QAccessibleInterface* documentOf(QWebEngineView* view) {
    QAccessibleInterface* viewInterface = QAccessible::queryAccessibleInterface(view);
    if (!viewInterface)
        return nullptr;
    for (int i = 0; i < viewInterface->childCount(); ++i) {
        QAccessibleInterface* child = viewInterface->child(i);
        if (child && child->role() == QAccessible::WebDocument)
            return child;
    }
    return nullptr;
}

PageAnnouncer::Document seen(QAccessibleInterface* document) {
    if (!document)
        return {};
    return {QAccessible::uniqueId(document), document->text(QAccessible::Name).simplified()};
}

} // namespace

PageAnnouncer::PageAnnouncer(ViewerWindow& viewer) : QObject(&viewer), viewer_(viewer) {
    connect(viewer_.browser(), &QWebEngineView::loadStarted, this, [this] {
        if (QAccessible::isActive())
            documentBefore_ = seen(documentOf(viewer_.browser()));
    });
    connect(&viewer_, &ViewerWindow::activated, this, [this] {
        if (std::exchange(waitingForWindow_, false))
            announce(generation_);
    });
}

void PageAnnouncer::pageShown() {
    const int generation = ++generation_;
    waitingForWindow_ = false;
    if (!QAccessible::isActive())
        return;
    shownFor_.start();
    // After everything the page's handling does, the keys given to the page among it.
    QTimer::singleShot(0, this, [this, generation] { announce(generation); });
}

void PageAnnouncer::announce(int generation) {
    if (generation != generation_)
        return;
    QWebEngineView* browser = viewer_.browser();
    const QString title = browser->title().simplified();
    QWidget* keys = QApplication::focusWidget();
    QAccessibleInterface* document = documentOf(browser);
    const PageOnShow page{.kind = classifyPage(viewer_.currentPage()),
                          .windowActive = viewer_.isActiveWindow(),
                          .pageHasKeys = keys && (keys == browser || browser->isAncestorOf(keys)),
                          // The engine may keep the document object for the next page, or hand over
                          // the new one after the page has loaded: the page's own has its title,
                          // and is another object than the one before or has had another name.
                          .documentCame = document && seen(document).name == title &&
                                          seen(document) != documentBefore_,
                          .waitedLongEnough = shownFor_.elapsed() >= kLookForMs};
    switch (pageAnnouncementFor(page)) {
    case PageAnnouncement::Nothing:
        return;
    case PageAnnouncement::WaitForWindow:
        waitingForWindow_ = true;
        return;
    case PageAnnouncement::WaitForDocument:
        QTimer::singleShot(kLookAgainMs, this, [this, generation] { announce(generation); });
        return;
    case PageAnnouncement::FocusDocument: {
        qCDebug(lcAnnounce) << "the document takes the focus:" << title;
        documentBefore_ = seen(document);
        QAccessibleEvent focus(document, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
        return;
    }
    case PageAnnouncement::SayTitle:
        qCDebug(lcAnnounce) << "the title is said:" << title;
        LiveAnnouncement::sayIn(&viewer_, title);
        return;
    }
}

} // namespace halcyra
