#pragma once

#include <QWidget>

class QPushButton;

namespace halcyra {

// The slim bar between the toolbar and the course page, which makes room for it, that offers at the
// start to continue with the page the trainee saw last (object name "continueBar"): "Continue with
// <page title>" (also Alt+R) and "Dismiss". Hidden until offered.
class ContinueBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContinueBar)

public:
    explicit ContinueBar(QWidget* window);

    void offer(const QString& title);
    // Offered and neither taken nor dismissed, also while the viewer is hidden behind another
    // window.
    bool offered() const { return !isHidden(); }
    // Under the toolbar, the window's whole width.
    void place(int top);

    QPushButton* continueButton() const { return continue_; }

signals:
    void continueAsked();
    void dismissed();

private:
    QPushButton* continue_;
};

} // namespace halcyra
