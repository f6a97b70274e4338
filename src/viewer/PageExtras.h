#pragma once

#include "ZoomKeeping.h"

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

class QKeyEvent;
class QLabel;
class QMenu;
class QWebEngineView;
class QWidget;

namespace halcyra {

class FindBar;

// What the viewer offers beside the course's own keys: zoom of the course page (Ctrl+= or Ctrl++,
// Ctrl+-, Ctrl+0, Ctrl with the wheel), kept per course and shown for a moment when it changes,
// find in page (Ctrl+F), and the page's
// menu of a right click.
class PageExtras final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageExtras)

public:
    PageExtras(QWidget* window, QWebEngineView* page, KeptZoom kept);

    // A key of its own is taken (true) before the course's key handling sees it; Escape closes
    // the find bar when that has the keys.
    bool takeKey(const QKeyEvent& key);
    // The zoom again, after a page has loaded (the web engine may forget it on a new site).
    void keepZoom();
    // The window's size changed.
    void place();
    // What another feature of the viewer offers in the page's menu, after what the menu holds.
    void addToPageMenu(std::function<void(QMenu&)> add) {
        menuAdditions_.push_back(std::move(add));
    }

    int zoom() const { return zoom_; }
    FindBar* findBar() const { return findBar_; }
    // The level shown for a moment after a change (object name "zoomIndicator").
    QLabel* zoomIndicator() const { return indicator_; }

signals:
    void zoomChanged(int percent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setZoom(int percent);
    void showIndicator();
    // A right click on the page: Copy (while text is selected) and Select all, then what the
    // viewer's features add; nothing of the web engine's own.
    void showPageMenu(QPoint at);

    QWidget* window_;
    QWebEngineView* page_;
    KeptZoom kept_;
    FindBar* findBar_;
    QLabel* indicator_;
    QTimer indicatorShown_;
    int zoom_;
    int wheelRest_ = 0; // eighths of a degree turned short of a notch
    std::vector<std::function<void(QMenu&)>> menuAdditions_;
};

} // namespace halcyra
