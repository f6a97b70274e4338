#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace halcyra {

// Tells whether what is being handled came from a window's close request (the window manager's
// close button, its menu, Alt+F4): such a request to one of the program's windows is delivered
// from inside this watch, which names the window while it is handled. The windows themselves
// decide what a close does (the quit question); the watch only knows it came by a close.
class CloseRequestWatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CloseRequestWatch)

public:
    // Watches every window of the program, from now on.
    explicit CloseRequestWatch(QObject* parent);

    // The window whose close request is being handled; none outside one.
    const QWidget* closing() const { return closing_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> closing_;
};

} // namespace halcyra
