#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QWebEnginePage;
class QWebEngineView;

namespace halcyra {

// Find in the course page, at the bottom of the viewer: the words typed are looked for as they
// are typed, Return or "Next" goes to the next match, Shift+Return or "Previous" to the one
// before, the count tells how many there are. A page turn finds the words again on the new page.
// Escape or "Close" hides it and gives the keys back to the page.
class FindBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FindBar)

public:
    FindBar(QWidget* window, QWebEngineView* page);

    // Shown, with the focus in its box and what it holds selected.
    void open();
    // The view shows another page object (a prepared page took the place of the one before).
    void followPage();
    void close();
    // Whether a key typed now goes to the bar.
    bool hasKeys() const;
    // At the bottom of the window, its whole width.
    void place();

    QLineEdit* box() const { return box_; }
    QLabel* count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void find(bool backwards);

    QWebEngineView* page_;
    QPointer<QWebEnginePage> followed_;
    QLineEdit* box_;
    QLabel* count_;
};

} // namespace halcyra
