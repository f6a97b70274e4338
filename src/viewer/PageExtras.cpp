#include "PageExtras.h"

#include "FindBar.h"
#include "PageZoom.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWheelEvent>

Q_LOGGING_CATEGORY(lcExtras, "halcyra.viewer.extras")

namespace halcyra {
namespace {

// Long enough to read the level after the last of several steps, short enough to be gone before
// the trainee reads on.
constexpr int kIndicatorMs = 1200;

} // namespace

PageExtras::PageExtras(QWidget* window, QWebEngineView* page, KeptZoom kept)
    : QObject(window), window_(window), page_(page), kept_(std::move(kept)),
      findBar_(new FindBar(window, page)), indicator_(new QLabel(window)), zoom_(kZoomDefault) {
    if (auto text = readKeptZoom(kept_))
        if (auto percent = parseZoom(*text))
            zoom_ = *percent;
    if (zoom_ != kZoomDefault)
        qCInfo(lcExtras) << "zoom" << zoom_;
    page_->setZoomFactor(zoom_ / 100.0);
    indicator_->setObjectName("zoomIndicator");
    indicator_->setAccessibleName("Zoom");
    indicator_->setAlignment(Qt::AlignCenter);
    indicator_->setStyleSheet("background: rgba(29, 43, 58, 215); color: white; "
                              "border-radius: 8px; padding: 10px 18px; font-size: 18pt;");
    indicator_->hide();
    indicatorShown_.setSingleShot(true);
    indicatorShown_.setInterval(kIndicatorMs);
    connect(&indicatorShown_, &QTimer::timeout, indicator_, &QWidget::hide);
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
    for (const auto& add : menuAdditions_) {
        menu->addSeparator();
        add(*menu);
    }
    menu->popup(page_->mapToGlobal(at));
}

void PageExtras::keepZoom() {
    if (!qFuzzyCompare(page_->zoomFactor(), zoom_ / 100.0))
        page_->setZoomFactor(zoom_ / 100.0);
}

void PageExtras::place() {
    if (findBar_->isVisible())
        findBar_->place();
    if (indicator_->isVisible())
        showIndicator();
}

// In the middle of the page, over it, the text as a screen reader speaks it.
void PageExtras::showIndicator() {
    indicator_->setText(QString("%1 %").arg(zoom_));
    indicator_->setAccessibleDescription(QString("Zoom of the course page: %1 %").arg(zoom_));
    indicator_->adjustSize();
    const QRect area = page_->geometry();
    indicator_->move(area.center() - indicator_->rect().center());
    indicator_->show();
    indicator_->raise();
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
    showIndicator();
    indicatorShown_.start();
    emit zoomChanged(percent);
    if (!storeKeptZoom(kept_, percent))
        qCWarning(lcExtras) << "the zoom could not be kept in" << kept_.stateFile.c_str();
}

} // namespace halcyra
