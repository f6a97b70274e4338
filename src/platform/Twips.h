#pragma once

namespace halcyra {

// Window positions and sizes are kept in twips, as the layout tables give them; 15 twips make
// one pixel at 96 dots per inch. All conversions go through these two.
constexpr int kTwipsPerPixel = 15;
constexpr int twipsToPixels(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
constexpr int pixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

} // namespace halcyra
