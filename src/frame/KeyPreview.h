#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace halcyra {

// Lets a window see every key typed into it before the control with the focus does, the web
// page included. The handler returns true to swallow the key.
class KeyPreview final : public QObject {
public:
    KeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<bool(QKeyEvent*)> handler_;
};

} // namespace halcyra
