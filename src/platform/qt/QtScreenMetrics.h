#pragma once

#include "ScreenMetrics.h"

namespace halcyra {

class QtScreenMetrics final : public ScreenMetrics {
public:
    int screenWidth() const override;
    int screenHeight() const override;
    int captionHeight() const override;
};

} // namespace halcyra
