#pragma once
#include <QPaintDevice>
#include <QPainter>
#include <memory>

namespace viewer_export {

class ClippingEngine;

// A paint device that hands everything painted on it to a painter of another
// device, doing rectangular clipping itself: for a device that ignores clips
// (Qt's SVG generator), so that what the plot clips to its frame does not
// cross its labels there. Only untransformed painting with rectangular clips
// is supported, which is what the plot does; lines, polylines, points and
// rectangles are cut to the clip, texts and images outside it left out.
class ClippingDevice final : public QPaintDevice {
 public:
  // target stays open and untransformed while this device is painted on.
  explicit ClippingDevice(QPainter& target);
  ~ClippingDevice() override;

  QPaintEngine* paintEngine() const override;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  QPainter& target_;
  std::unique_ptr<ClippingEngine> engine_;
};

}  // namespace viewer_export
