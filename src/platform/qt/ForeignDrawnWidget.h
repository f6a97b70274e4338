#pragma once

#include "NativeWindow.h"

#include <QSize>
#include <QWidget>

namespace halcyra {

// A widget whose picture another program draws, into the widget's own native window: the toolkit
// never paints it, and the window shows black wherever nothing has been drawn yet. Its siblings
// and ancestors stay as they are (no native windows are made for them).
class ForeignDrawnWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ForeignDrawnWidget)

public:
    explicit ForeignDrawnWidget(QWidget* parent);

    // The native window to draw into, made now if need be and known to the display server when
    // this returns; 0 when the toolkit has no native windows (not X11).
    NativeWindowHandle drawingWindow();
    // The widget's size in the screen's device pixels, the size the other program draws at.
    QSize deviceSize() const;

    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {}
};

} // namespace halcyra
