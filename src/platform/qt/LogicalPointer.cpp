/*
 * Wraps another Pointer, which it owns, and converts the position in each state that one reports
 * from device pixels to logical ones. The rest of the state passes through unchanged, and an empty
 * answer stays empty.
 */
#include "LogicalPointer.h"

#include "DevicePixels.h"

namespace halcyra {
namespace {

class LogicalPointer final : public Pointer {
public:
    explicit LogicalPointer(std::unique_ptr<Pointer> device) : device_(std::move(device)) {}

    std::optional<PointerState> query() override {
        auto state = device_->query();
        if (state) {
            const QPoint p = logicalFromDevice(QPoint(state->x, state->y));
            state->x = p.x();
            state->y = p.y();
        }
        return state;
    }

private:
    std::unique_ptr<Pointer> device_;
};

} // namespace

std::unique_ptr<Pointer> makeLogicalPointer(std::unique_ptr<Pointer> devicePointer) {
    return std::make_unique<LogicalPointer>(std::move(devicePointer));
}

} // namespace halcyra
