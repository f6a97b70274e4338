#pragma once

#include <QWidget>

namespace halcyra {

// A window that takes the viewer's place for a list (search results, index words, visited
// pages). Created hidden and never closed while the program runs.
class SecondaryWindow : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SecondaryWindow)

public:
    SecondaryWindow(const QString& objectName, const QString& caption);

    // Fills the window's list from its data and shows it.
    virtual void load() { show(); }
};

} // namespace halcyra
