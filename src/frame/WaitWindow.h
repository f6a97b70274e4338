#pragma once

#include <QWidget>

namespace halcyra {

// "One moment please..." (object name "frmSplsh"): shown while the search data, the index data
// or the history is loaded for the first time in a run.
class WaitWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WaitWindow)

public:
    WaitWindow();

    // Shown a third of the way into the window it stands over, and painted at once: the load that
    // follows keeps the event loop from painting it.
    void showOver(const QWidget& window);
};

} // namespace halcyra
