#include "PageExtras.h"

#include "FindBar.h"
#include "PageZoom.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWheelEvent>

Q_LOGGING_CATEGORY(lcExtras, "halcyra.viewer.extras")

namespace halcyra {

PageExtras::PageExtras(QWidget* window, QWebEngineView* page, KeptZoom kept)
    : QObject(window), window_(window), page_(page), kept_(std::move(kept)),
      findBar_(new FindBar(window, page)), zoom_(kZoomDefault) {
    if (auto text = readKeptZoom(kept_))
        if (auto percent = parseZoom(*text))
            zoom_ = *percent;
    if (zoom_ != kZoomDefault)
        qCInfo(lcExtras) << "zoom" << zoom_;
    page_->setZoomFactor(zoom_ / 100.0);
    // The web engine's own menu offers what a course viewer must not (Back, Reload, Save page,
    // View page source): a right click offers the two that belong here.
    page_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(page_, &QWidget::customContextMenuRequested, this, &PageExtras::showPageMenu);
    qApp->installEventFilter(this); // Ctrl with the wheel, wherever it turns over the window
}

bool PageExtras::takeKey(const QKeyEvent& key) {
    const bool control = key.modifiers() & Qt::ControlModifier;
    if (control && (key.key() == Qt::Key_Equal || key.key() == Qt::Key_Plus))
        setZoom(zoomedIn(zoom_));
    else if (control && key.key() == Qt::Key_Minus)
        setZoom(zoomedOut(zoom_));
    else if (control && key.key() == Qt::Key_0)
        setZoom(kZoomDefault);
    else if (control && key.key() == Qt::Key_F)
        findBar_->open();
    else if (key.key() == Qt::Key_Escape && findBar_->hasKeys())
        findBar_->close();
    else
        return false;
    return true;
}

void PageExtras::showPageMenu(QPoint at) {
    auto* menu = new QMenu(page_);
    menu->setObjectName("pageMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy =
        menu->addAction("Copy", [this] { page_->page()->triggerAction(QWebEnginePage::Copy); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(page_->hasSelection());
    QAction* all = menu->addAction(
        "Select all", [this] { page_->page()->triggerAction(QWebEnginePage::SelectAll); });
    all->setShortcut(QKeySequence::SelectAll);
    menu->popup(page_->mapToGlobal(at));
}

void PageExtras::keepZoom() {
    if (!qFuzzyCompare(page_->zoomFactor(), zoom_ / 100.0))
        page_->setZoomFactor(zoom_ / 100.0);
}

void PageExtras::place() {
    if (findBar_->isVisible())
        findBar_->place();
}

bool PageExtras::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    if (!widget || widget->window() != window_ || !(wheel->modifiers() & Qt::ControlModifier))
        return false;
    // One notch, one step; what a fine-grained wheel turns short of a notch is kept for the next.
    wheelRest_ += wheel->angleDelta().y();
    const int notches = wheelRest_ / 120;
    wheelRest_ -= notches * 120;
    for (int i = 0; i < notches; ++i)
        setZoom(zoomedIn(zoom_));
    for (int i = 0; i > notches; --i)
        setZoom(zoomedOut(zoom_));
    return true;
}

void PageExtras::setZoom(int percent) {
    if (percent == zoom_)
        return;
    zoom_ = percent;
    page_->setZoomFactor(percent / 100.0);
    qCInfo(lcExtras) << "zoom" << percent;
    if (!storeKeptZoom(kept_, percent))
        qCWarning(lcExtras) << "the zoom could not be kept in" << kept_.stateFile.c_str();
}

} // namespace halcyra
