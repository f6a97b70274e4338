#pragma once

#include "MessageBoxes.h"

class QWidget;

namespace halcyra {

// Standard message boxes on the desktop, parented to the given window, else to the active one.
class QtMessageBoxes final : public MessageBoxes {
public:
    explicit QtMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
    int show(const std::string& prompt, int style, const std::string& title) override;
    int showPlaced(const std::string& prompt, int style, const std::string& title,
                   const ScreenRect& reference, BoxAxis x, BoxAxis y) override;

private:
    int run(const std::string& prompt, int style, const std::string& title,
            const ScreenRect* reference, BoxAxis x, BoxAxis y);
    QWidget* parent_ = nullptr;
};

} // namespace halcyra
