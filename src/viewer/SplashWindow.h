#pragma once

#include <QWidget>

namespace halcyra {

// "One moment please...": shown while the search data, the index data or the history is loaded
// for the first time.
class SplashWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SplashWindow)

public:
    SplashWindow();
};

} // namespace halcyra
