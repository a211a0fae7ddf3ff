#pragma once
#include <QImage>
#include <QSize>
#include <cmath>

namespace platform {

// The off-screen picture of a window of the given logical size at the
// screen's device pixel ratio: as many pixels as the screen shows there, so
// that at 200 % the drawing is sharp, and painted in the same logical
// coordinates as at 100 %. The old image is kept when it still fits.
inline QImage& FitDeviceImage(QImage& image, QSize logical, qreal ratio) {
  const QSize pixels(static_cast<int>(std::ceil(logical.width() * ratio)),
                     static_cast<int>(std::ceil(logical.height() * ratio)));
  if (image.size() != pixels || image.devicePixelRatio() != ratio) {
    image = QImage(pixels, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
  }
  return image;
}

}  // namespace platform
