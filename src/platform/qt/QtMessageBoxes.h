#pragma once

#include "MessageBoxes.h"

class QWidget;

namespace halcyra {

// Standard message boxes on the desktop, parented to a window when one is given.
class QtMessageBoxes final : public MessageBoxes {
public:
    explicit QtMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
    int show(const std::string& prompt, int style, const std::string& title) override;

private:
    QWidget* parent_ = nullptr;
};

} // namespace halcyra
