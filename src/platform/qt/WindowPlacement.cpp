/*
 * Combines the toolkit's geometry with what nativeFrameOf reports, in logical pixels. The place
 * and the decoration are replaced independently, so one may come from the system while the other
 * stays the toolkit's.
 */
#include "WindowPlacement.h"

#include "DevicePixels.h"
#include "NativeWindow.h"

#include <QWidget>

namespace halcyra {

WindowPlacement placementOf(const QWidget& window) {
    const QRect inside = window.geometry();
    const QRect outside = window.frameGeometry();
    WindowPlacement frame{inside.topLeft(),
                          QMargins(inside.left() - outside.left(), inside.top() - outside.top(),
                                   outside.right() - inside.right(),
                                   outside.bottom() - inside.bottom()),
                          false};
    // Asking for winId() would create the native window, so a widget without one is answered from
    // the toolkit alone.
    if (!window.testAttribute(Qt::WA_WState_Created))
        return frame;
    const std::optional<NativeFrame> native = nativeFrameOf(window.winId());
    if (!native)
        return frame;
    // The system answers in device pixels, the toolkit's layout is in logical ones.
    QPoint insideOnDevice = deviceFromLogical(frame.inside);
    if (native->inside) {
        insideOnDevice = QPoint(native->inside->first, native->inside->second);
        frame.inside = logicalFromDevice(insideOnDevice);
    }
    // The order is left, top, right, bottom, in both the array and QMargins. Only this answer sets
    // framed; a known place alone does not.
    if (const auto& d = native->decoration) {
        frame.decoration =
            logicalFromDevice(QMargins((*d)[0], (*d)[1], (*d)[2], (*d)[3]), insideOnDevice);
        frame.framed = true;
    }
    return frame;
}

} // namespace halcyra
