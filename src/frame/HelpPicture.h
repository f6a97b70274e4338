#pragma once

#include <QImage>

namespace halcyra {

// The help picture: the toolbar with one line of explanation per button and a legend of the
// icons the course pages use. 780 x 590 pixels, 24-bit.
inline constexpr int kHelpPictureWidth = 780;
inline constexpr int kHelpPictureHeight = 590;
QImage drawHelpPicture();

} // namespace halcyra
