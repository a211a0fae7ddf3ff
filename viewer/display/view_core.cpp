/*
 * Implements the view's handlers over a document and shared scale settings, keeping the left edge,
 * seconds per division and cursor in public fields. Scroll and thumb queries build a ScrollState
 * from the document's start and the cached series end time, and painting hands the same state to
 * PaintPlot as a Viewport.
 */
#include "viewer/display/view_core.h"

#include <algorithm>

#include "viewer/display/range_fit.h"

namespace display {

Viewport ViewCore::ViewportFor(int width, int height) const {
  Viewport v;
  v.viewStart = mViewStart;
  v.secPerDiv = mSecPerDiv;
  v.tempLow = scale_.mTempLow;
  v.tempHigh = scale_.mTempHigh;
  v.width = width;
  v.height = height;
  return v;
}

platform::CalendarTime ViewCore::EndTime() {
  // The document's end time, from the series' time order rather than by
  // going through every reading at each notification.
  times_.Update(doc_);
  if (times_.size() == 0) return doc_.GetStartTime();
  return times_.TimeAt(times_.size() - 1);
}

std::optional<int> ViewCore::OnHScroll(ScrollCode code, int position, int thumb) {
  if (!HasData()) return std::nullopt;
  ScrollState s;
  s.start = doc_.GetStartTime();
  s.end = EndTime();
  if (s.end == s.start) return std::nullopt;
  s.viewStart = mViewStart;
  s.secPerDiv = mSecPerDiv;
  s.thumb = thumb;
  const ScrollResult r = Scroll(s, code, position);
  mViewStart = r.viewStart;
  return r.thumb;
}

int ViewCore::Thumb() {
  if (!HasData()) return kScrollMin;
  ScrollState s;
  s.start = doc_.GetStartTime();
  s.end = EndTime();
  if (s.end == s.start) return kScrollMin;
  return TimeToThumb(s, mViewStart);
}

bool ViewCore::AfterOpenDialog(bool ok) {
  // Cleared even on cancel, so the next EndTime rebuilds the order instead of reusing the previous
  // series'.
  times_.Invalidate();
  if (ok && HasData()) {
    // Ordered and summarised here, with the load, not in the first paint.
    times_.Update(doc_);
    mViewStart = doc_.GetStartTime();
    return true;
  }
  return false;
}

bool ViewCore::FitRange() {
  if (!HasData()) return false;
  if (const std::optional<TempRange> range = FitTemperatureRange(doc_)) {
    scale_.mTempLow = range->low;
    scale_.mTempHigh = range->high;
  }
  // True with data even when no range was fitted; the scale then keeps its limits.
  return true;
}

void ViewCore::AfterScaleDialog() {
  // A stored index out of range is pulled to the nearest scale.
  const int index = std::clamp(scale_.mScaleIndex, 0, kScaleCount - 1);
  mSecPerDiv = kTimeScales[static_cast<size_t>(index)];
}

bool ViewCore::OnLButtonDown(int x, int clientWidth) {
  if (!HasData()) return false;
  const int plotWidth = clientWidth - kLeftMargin;
  // Without a plot there is no column to turn into a time.
  if (plotWidth <= 0) return false;
  const int xr = x - kLeftMargin;
  // The plot width spans five divisions: with 60 s per division, a 500-pixel plot and xr 100, the
  // click lands 60 s past the left edge. A click in the margin gives a negative xr and an earlier
  // time.
  mCursorDT = static_cast<double>(mViewStart - doc_.GetStartTime()) +
              (static_cast<double>(mSecPerDiv) * xr * 5.0) / plotWidth;
  return true;
}

void ViewCore::OnCursorLeft() {
  // With no cursor (-1), this places it at 0.
  mCursorDT -= static_cast<double>(CursorStep(mSecPerDiv));
  if (mCursorDT < 0) mCursorDT = 0;
}

void ViewCore::OnCursorRight() {
  mCursorDT += static_cast<double>(CursorStep(mSecPerDiv));
  if (mCursorDT < 0) mCursorDT = 0;
}

std::optional<PaintResult> ViewCore::Paint(QPainter& painter, int width, int height) {
  return PaintPlot(painter, doc_, times_, ViewportFor(width, height), mCursorDT);
}

}  // namespace display
