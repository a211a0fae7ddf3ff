/*
 * Keeps the plot's view state and changes it in answer to the scroll, zoom, key, click, reload and
 * paint calls the widget forwards. That state is the left edge, the seconds per division, two
 * cursors, and the temperature range held in the shared ScaleSettings. The left edge is in whole
 * calendar seconds, while the cursors are double seconds from the log's start. Methods that need
 * the series' time order call mTimes.Update first; the open and reload paths call Invalidate
 * before that, so the order is rebuilt for a changed document. Paint copies the state into a
 * Viewport for PaintPlot, and the fit methods read extremes and write the range back through
 * SetRange.
 */
#include "viewer/core/display/view_core.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/text_translation.h"
#include "viewer/core/display/cursor.h"
#include "viewer/core/display/plot_overlays.h"
#include "viewer/core/display/range_fit.h"

namespace display {

Viewport ViewCore::ViewportFor(int width, int height) const {
  Viewport v;
  v.viewStart = mViewStart;
  v.secPerDiv = mSecPerDiv;
  v.tempLow = mScale.mTempLow;
  v.tempHigh = mScale.mTempHigh;
  v.width = width;
  v.height = height;
  return v;
}

platform::CalendarTime ViewCore::EndTime() {
  // The document's end time, from the series' time order rather than by
  // going through every reading at each notification.
  mTimes.Update(mDoc);
  // An empty time order falls back to the start time, so end equals start and callers treat the
  // bar as inert.
  if (mTimes.size() == 0) return mDoc.GetStartTime();
  return mTimes.TimeAt(mTimes.size() - 1);
}

std::optional<int> ViewCore::OnHScroll(ScrollCode code, int position, int thumb) {
  if (!HasData()) return std::nullopt;
  ScrollState s;
  s.start = mDoc.GetStartTime();
  s.end = EndTime();
  // A log that ends in the second it starts gives the bar no span to map onto, so the notification
  // changes nothing.
  if (s.end == s.start) return std::nullopt;
  s.viewStart = mViewStart;
  s.secPerDiv = mSecPerDiv;
  s.thumb = thumb;
  const ScrollResult r = Scroll(s, code, position);
  mViewStart = r.viewStart;
  return r.thumb;
}

bool ViewCore::ZoomAt(int x, int clientWidth, int steps) {
  if (mDoc.Empty()) return false;
  // The stored index is clamped before use. A higher index is a coarser scale, so positive steps
  // subtract to zoom in.
  const int from = std::clamp(mScale.mScaleIndex, 0, kScaleCount - 1);
  const int to = std::clamp(from - steps, 0, kScaleCount - 1);
  const int64_t secPerDiv = kTimeScales[static_cast<size_t>(to)];
  if (secPerDiv == mSecPerDiv) return false;
  const int plotWidth = std::max(clientWidth - kLeftMargin, 1);
  // share is x's fraction of the plot width: with clientWidth 550 and x 300, plotWidth is 500 and
  // share is 0.5.
  const double share = static_cast<double>(std::clamp(x - kLeftMargin, 0, plotWidth)) / plotWidth;
  const platform::CalendarTime start = mDoc.GetStartTime();
  const platform::CalendarTime end = std::max(EndTime(), start);
  // The moment under x, and the edge that keeps it there at the new scale.
  const double moment =
      static_cast<double>(mViewStart - start) + share * static_cast<double>(kDivisions * mSecPerDiv);
  // Going from 60 to 10 s/div at share 0.5, with the left edge 1000 s after the start: moment =
  // 1000 + 0.5·300 = 1150 and edge = 1150 − 0.5·50 = 1125.
  const double edge = moment - share * static_cast<double>(kDivisions * secPerDiv);
  const double limit = static_cast<double>(end - start);
  // The edge is clamped to the log's span and then rounded to whole seconds, so the moment under x
  // may shift by up to half a second.
  mViewStart = start + static_cast<platform::CalendarTime>(std::llround(std::clamp(edge, 0.0, limit)));
  mScale.mScaleIndex = to;
  mSecPerDiv = secPerDiv;
  return true;
}

bool ViewCore::ShowEnd() {
  if (mDoc.Empty()) return false;
  const platform::CalendarTime start = mDoc.GetStartTime();
  const platform::CalendarTime end = EndTime();
  // At 60 s/div the plot spans 300 s, so a log only 200 s long keeps its start at the left edge
  // instead of an edge 100 s before it.
  mViewStart = std::max(start, end - kDivisions * mSecPerDiv);
  return true;
}

int ViewCore::Thumb() {
  if (!HasData()) return kScrollMin;
  ScrollState s;
  s.start = mDoc.GetStartTime();
  s.end = EndTime();
  if (s.end == s.start) return kScrollMin;
  return TimeToThumb(s, mViewStart);
}

bool ViewCore::AfterOpenDialog(bool ok) {
  // Invalidated whatever the dialog's result, since the document's series may have changed either
  // way.
  mTimes.Invalidate();
  if (ok && HasData()) {
    // Ordered and summarised here, with the load, not in the first paint.
    mTimes.Update(mDoc);
    mViewStart = mDoc.GetStartTime();
    return true;
  }
  return false;
}

void ViewCore::AfterReload(std::optional<platform::CalendarTime> previousStart) {
  mTimes.Invalidate();
  if (mDoc.Empty()) return;
  mTimes.Update(mDoc);
  const platform::CalendarTime start = mDoc.GetStartTime();
  // A missing previous start also differs from start, so a first load is handled like a new log:
  // the left edge goes to the start and the range is fitted again.
  if (previousStart != start) {
    AfterOpenDialog(true);
    FitRange();
  }
  const platform::CalendarTime end = std::max(EndTime(), start);
  // The same log may have grown or shrunk, so the kept left edge is pulled back within its present
  // span.
  mViewStart = std::clamp(mViewStart, start, end);
  // A cursor stays while its moment is still part of the log (up to the
  // second after the last reading's, which its milliseconds may reach).
  const double length = static_cast<double>(end - start) + 1.0;
  // B goes through ClearCursorB so that the arrow keys stop moving it as well.
  if (mCursorDT > length) mCursorDT = -1;
  if (mCursorB > length) ClearCursorB();
}

void ViewCore::AfterAppend() {
  if (mDoc.Empty()) return;
  mTimes.Update(mDoc);
  const platform::CalendarTime start = mDoc.GetStartTime();
  mViewStart = std::clamp(mViewStart, start, std::max(EndTime(), start));
}

bool ViewCore::FitRange() {
  if (!HasData()) return false;
  // The user's range flag is dropped even when no finite extremes exist; in that case the range
  // values themselves stay as they were.
  mUserRange = false;
  std::optional<Extremes> e = FiniteExtremes(mDoc);
  // A reference run shown with the log is fitted in as well.
  if (const std::optional<Extremes> c = mCompare ? FiniteExtremes(*mCompare) : std::nullopt; c && e) {
    e->low = std::min(e->low, c->low);
    e->high = std::max(e->high, c->high);
  }
  if (e) SetRange(FitWithMargin(e->low, e->high, mBand));
  return true;
}

void ViewCore::SetRange(const TempRange& range) {
  mScale.mTempLow = range.low;
  mScale.mTempHigh = range.high;
}

std::optional<SeriesTimes::Extremes> ViewCore::ExtremesInView() {
  if (!HasData()) return std::nullopt;
  mTimes.Update(mDoc);
  const platform::CalendarTime left = mViewStart;
  // right is the plot's right edge, kDivisions divisions after the left edge, in whole seconds.
  const platform::CalendarTime right = mViewStart + kDivisions * mSecPerDiv;
  const std::optional<SeriesTimes::Range> range = mTimes.CurveRange(left, right);
  if (!range) return std::nullopt;
  // The curve's range reaches one reading beyond each edge; those are not in view.
  size_t a = range->first;
  size_t b = range->last + 1;
  const auto inView = [&](size_t k) {
    const platform::CalendarTime t = mTimes.TimeAt(k);
    // A reading exactly on the right edge counts only with 0 milliseconds, since any milliseconds
    // put it past the edge.
    return t >= left && (t < right || (t == right && mTimes.MillisecondsAt(k) == 0));
  };
  while (a < b && !inView(a)) ++a;
  while (b > a && !inView(b - 1)) --b;
  // Every reading CurveRange returned lies outside the view.
  if (a >= b) return std::nullopt;
  SeriesTimes::Extremes e = mTimes.ExtremesOf(a, b);
  // The slower pass over each reading runs only when the summary holds an infinity.
  if (!std::isfinite(e.low) || !std::isfinite(e.high)) {
    // An infinite reading takes no part: the finite ones, one by one.
    e = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (size_t k = a; k < b; ++k) {
      const double t = mTimes.TemperatureAt(k);
      if (!std::isfinite(t)) continue;
      e.low = std::min(e.low, t);
      e.high = std::max(e.high, t);
    }
  }
  // When every reading is infinite, low stays +inf and high −inf, so this test fails; the negated
  // comparison also rejects NaN.
  if (!(e.low <= e.high)) return std::nullopt;
  return e;
}

bool ViewCore::FitRangeToView() {
  const std::optional<SeriesTimes::Extremes> e = ExtremesInView();
  if (!e) return false;
  mUserRange = false;
  SetRange(FitWithMargin(e->low, e->high, mBand));
  return true;
}

ViewCore::RangeChange ViewCore::KeepReadingsInView() {
  const std::optional<SeriesTimes::Extremes> e = ExtremesInView();
  if (!e) return RangeChange::None;
  const TempRange now{mScale.mTempLow, mScale.mTempHigh};
  // Only a reading that falls outside the rows the labels leave free causes a change, so a range
  // that still holds all readings in view is kept.
  if (!OutsideBand(e->low, now, mBand) && !OutsideBand(e->high, now, mBand)) return RangeChange::None;
  const TempRange fitted = FitWithMargin(e->low, e->high, mBand);
  // A fitted range is fitted again; the user's range is widened instead, so the span the user
  // chose stays visible.
  if (!mUserRange) {
    SetRange(fitted);
    return RangeChange::Refitted;
  }
  // Widened: what the user's range shows between the labels stays shown,
  // and the readings in view join it, with the margins.
  SetRange(Widen(now, e->low, e->high, mBand));
  return RangeChange::Widened;
}

void ViewCore::AfterScaleDialog() {
  const int index = std::clamp(mScale.mScaleIndex, 0, kScaleCount - 1);
  // Only the scale follows the index; the left edge stays, so the plot changes scale about its
  // left edge.
  mSecPerDiv = kTimeScales[static_cast<size_t>(index)];
}

bool ViewCore::StepScale(int steps) {
  const int from = std::clamp(mScale.mScaleIndex, 0, kScaleCount - 1);
  const int to = std::clamp(from + steps, 0, kScaleCount - 1);
  // The comparison is against the unclamped index, so an out-of-range stored index is written back
  // clamped and counts as a change.
  if (to == mScale.mScaleIndex) return false;
  mScale.mScaleIndex = to;
  AfterScaleDialog();
  return true;
}

bool ViewCore::OnLButtonDown(int x, int clientWidth) {
  if (!HasData()) return false;
  // A plain click gives the arrow keys back to cursor A.
  mKeysMoveB = false;
  const int plotWidth = clientWidth - kLeftMargin;
  // Without a plot there is no column to turn into a time.
  if (plotWidth <= 0) return false;
  const int xr = x - kLeftMargin;
  // Unlike PlaceCursorB, xr is not clamped, so a click in the left margin lands before the left
  // edge. At 60 s/div with a 500 px plot, xr 250 gives 60·250·5/500 = 150 s after it.
  mCursorDT = static_cast<double>(mViewStart - mDoc.GetStartTime()) +
              (static_cast<double>(mSecPerDiv) * xr * 5.0) / plotWidth;
  return true;
}

void ViewCore::OnCursorLeft() {
  double& c = KeyCursor();
  c -= static_cast<double>(CursorStep(mSecPerDiv));
  // With no cursor (−1), a key press places one: Left clamps it to the start, and Right gives one
  // step less one second, or the start when the step is under a second.
  if (c < 0) c = 0;
}

void ViewCore::OnCursorRight() {
  double& c = KeyCursor();
  c += static_cast<double>(CursorStep(mSecPerDiv));
  if (c < 0) c = 0;
}

bool ViewCore::PlaceCursorB(int x, int clientWidth) {
  if (mDoc.Empty()) return false;
  const int plotWidth = clientWidth - kLeftMargin;
  if (plotWidth <= 0) return false;
  const int xr = std::clamp(x - kLeftMargin, 0, plotWidth);
  const double b = static_cast<double>(mViewStart - mDoc.GetStartTime()) +
                   (static_cast<double>(mSecPerDiv) * xr * 5.0) / plotWidth;
  // b is negative only when the left edge lies before the log's start; it is then held at the
  // start.
  mCursorB = std::max(b, 0.0);
  mKeysMoveB = true;
  return true;
}

std::optional<double> ViewCore::TemperatureAtCursor(double c) {
  mTimes.Update(mDoc);
  if (mTimes.size() == 0) return std::nullopt;
  const platform::CalendarTime start = mDoc.GetStartTime();
  auto rel = [&](size_t k) {
    // A reading's moment in seconds from the log's start, with its milliseconds added as a
    // fraction.
    return static_cast<double>(mTimes.TimeAt(k) - start) + mTimes.MillisecondsAt(k) * 0.001;
  };
  const CursorPair pair = CursorSearch(rel, mTimes.size(), c);
  // When InGap holds for the cursor's pair, no temperature is given for that moment.
  if (InGap(mTimes, pair, rel, c)) return std::nullopt;
  return CursorTemperature(pair.i1 == pair.i2, rel(pair.i1), mTimes.TemperatureAt(pair.i1), rel(pair.i2),
                           mTimes.TemperatureAt(pair.i2), c);
}

std::string ViewCore::CursorPairText() {
  // A cursor before the log's start (a click in the margin at its start) is
  // no moment of the log.
  if (mDoc.Empty() || mCursorDT < 0 || mCursorB < 0) return {};
  const std::optional<double> a = TemperatureAtCursor(mCursorDT);
  const std::optional<double> b = TemperatureAtCursor(mCursorB);
  if (!a || !b) return {};
  return display::CursorPairText(mCursorB - mCursorDT, *b - *a);
}

std::optional<PaintResult> ViewCore::Paint(QPainter& painter, int width, int height) {
  const int text = painter.fontMetrics().height();
  // The band is set again from each paint's font height, so later fits use the rows the labels
  // take now.
  mBand = PlotBand{height, text, text};
  PlotOverlays overlays;
  overlays.notes = &mDoc.m_runFiles.notes;
  overlays.limits = mDoc.m_runFiles.limits;
  overlays.compare = mCompare;
  overlays.compareTimes = &mCompareTimes;
  const Viewport v = ViewportFor(width, height);
  std::optional<PaintResult> result = PaintPlot(painter, mDoc, mTimes, v, mCursorDT, mCursorB, &overlays);
  // The cursor's text (after the two tabs) names the notes under it.
  if (result && result->statusText.find("\t\t") != std::string::npos) {
    const std::string notes = NotesAtCursor(mDoc.m_runFiles.notes, v, mDoc.GetStartTime(), mCursorDT);
    if (!notes.empty())
      result->statusText +=
          std::string("   ") + platform::Translate("viewer::PlotOverlays", kNoteLabel) + notes;
  }
  return result;
}

void ViewCore::SetCompare(const CSolvantaDoc* reference) {
  mCompare = reference;
  // The reference's time order is rebuilt on its next use, since the run has changed; the pointer
  // is not owned here.
  mCompareTimes.Invalidate();
}

std::string ViewCore::CompareText() {
  if (!mCompare || mDoc.Empty() || mCursorDT < 0) return {};
  const std::optional<double> ours = TemperatureAtCursor(mCursorDT);
  mCompareTimes.Update(*mCompare);
  // The reference is read at the same offset from this log's start, as it already lies on this
  // log's time axis.
  const std::optional<double> theirs = TemperatureAt(mCompareTimes, mDoc.GetStartTime(), mCursorDT);
  if (!ours || !theirs) return {};
  return display::CompareText(*ours, *theirs);
}

bool ViewCore::JumpTo(int64_t calendarMs) {
  if (mDoc.Empty()) return false;
  const platform::CalendarTime start = mDoc.GetStartTime();
  const platform::CalendarTime end = std::max(EndTime(), start);
  // c is in seconds from the log's start: a start of 1000 s and calendarMs 1,450,500 give c =
  // 450.5.
  const double c = static_cast<double>(calendarMs) / 1000.0 - static_cast<double>(start);
  // Half the plot's span before c puts c in the middle, unless the clamp to the log's span moves
  // the edge.
  const double left = c - static_cast<double>(kDivisions * mSecPerDiv) / 2.0;
  mViewStart = start + static_cast<platform::CalendarTime>(
                           std::floor(std::clamp(left, 0.0, static_cast<double>(end - start))));
  // The cursor itself is not clamped, so it keeps the requested moment even when the edge could
  // not centre it.
  mCursorDT = c;
  mKeysMoveB = false;
  return true;
}

std::optional<ViewCore::Span> ViewCore::FiguresSpan() {
  if (mDoc.Empty()) return std::nullopt;
  const int64_t startMs = mDoc.GetStartTime() * 1000;
  if (mCursorDT >= 0 && mCursorB >= 0) {
    // Each cursor is rounded to milliseconds, and the two are then ordered, since B may lie before
    // A.
    const int64_t a = startMs + std::llround(mCursorDT * 1000.0);
    const int64_t b = startMs + std::llround(mCursorB * 1000.0);
    return Span{std::min(a, b), std::max(a, b)};
  }
  // Without both cursors, the span is the plot's, from its left edge across kDivisions divisions.
  return Span{mViewStart * 1000, (mViewStart + kDivisions * mSecPerDiv) * 1000};
}

}  // namespace display
