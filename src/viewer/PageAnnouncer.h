#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

namespace halcyra {

class ViewerWindow;

// Tells a screen reader of every page that comes, as a browser does: the page's document takes
// the focus, which the screen reader speaks with the page's title; while the keys are elsewhere
// (the find bar) they stay there and the title is announced instead. Behind a window switch it
// waits for the viewer to be the active window again. The keys themselves never move: the
// toolbar's and the page's work as they did. Nothing without assistive technology.
class PageAnnouncer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageAnnouncer)

public:
    // An accessible document as it was seen: its object and its name.
    struct Document {
        quintptr id = 0;
        QString name;
        bool operator==(const Document&) const = default;
    };

    explicit PageAnnouncer(ViewerWindow& viewer);

    // A page has come and is on show.
    void pageShown();

private:
    void announce(int generation);

    ViewerWindow& viewer_;
    int generation_ = 0; // of the page shown last
    bool waitingForWindow_ = false;
    QElapsedTimer shownFor_;
    // The accessible document on show as the page was asked for: the page's own is another.
    Document documentBefore_;
};

} // namespace halcyra
