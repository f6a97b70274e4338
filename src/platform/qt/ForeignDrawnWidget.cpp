#include "ForeignDrawnWidget.h"

#include "ToolkitX11.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdlib>

namespace halcyra {

ForeignDrawnWidget::ForeignDrawnWidget(QWidget* parent) : QWidget(parent) {
    // Left to itself the toolkit gives the siblings of a native widget native windows too, and a
    // sibling's native window then stands over whatever its neighbours paint (a black backdrop
    // would show the page through it). The program's only native child is this one.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen); // with no paint engine: the toolkit leaves it alone
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

NativeWindowHandle ForeignDrawnWidget::drawingWindow() {
    const auto window = static_cast<NativeWindowHandle>(winId());
    xcb_ewmh_connection_t* ewmh = toolkitEwmh();
    if (!ewmh || !window)
        return 0;
    // Black where the other program has drawn nothing yet, and wherever the server uncovers it.
    xcb_connection_t* c = ewmh->connection;
    const uint32_t black = xcb_setup_roots_iterator(xcb_get_setup(c)).data->black_pixel;
    xcb_change_window_attributes(c, static_cast<xcb_window_t>(window), XCB_CW_BACK_PIXEL, &black);
    xcb_clear_area(c, 0, static_cast<xcb_window_t>(window), 0, 0, 0, 0);
    // The other program's requests come on its own connection: this one's must be there first (a
    // round trip makes sure of that).
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return window;
}

QSize ForeignDrawnWidget::deviceSize() const {
    const qreal ratio = devicePixelRatioF();
    return {static_cast<int>(std::lround(width() * ratio)),
            static_cast<int>(std::lround(height() * ratio))};
}

} // namespace halcyra
