#pragma once
#include <QPainter>
#include <cstdint>
#include <optional>

#include "platform/calendar_time.h"
#include "viewer/data/solvanta_doc.h"
#include "viewer/display/plot_renderer.h"
#include "viewer/display/scale_settings.h"
#include "viewer/display/scroll_logic.h"
#include "viewer/display/series_times.h"
#include "viewer/display/viewport.h"

namespace display {

// The view's state and every rule of its handlers, without a window: the
// widget passes events in and carries the answers out (repaint, thumb
// position, status text).
class ViewCore {
 public:
  ViewCore(CSolvantaDoc& doc, ScaleSettings& scale) : doc_(doc), scale_(scale) {}

  // Cursor time from the log's start; -1: no cursor.
  double mCursorDT = -1;
  // The time at the plot's left edge.
  platform::CalendarTime mViewStart = 0;
  // Seconds per division, TimeScales[mScaleIndex] after every scale command.
  int64_t mSecPerDiv = kTimeScales[kDefaultScaleIndex];

  Viewport ViewportFor(int width, int height) const;

  // A scroll bar notification with the bar at `thumb`; `position` is what a
  // track or position notification carries. Gives the thumb's new position,
  // or nothing when the bar is inert (no data, or a log that ends in the
  // second it starts).
  std::optional<int> OnHScroll(ScrollCode code, int position, int thumb);

  // The thumb position that matches the left edge: 0 while the bar is inert.
  int Thumb();

  // After the log folder dialog (ok: it ended with OK). The series is now a
  // different one. With OK and data the left edge goes to the log's start.
  // True when the view must repaint.
  bool AfterOpenDialog(bool ok);
  // Fits the temperature range to the data, when there is any; true if it did.
  bool FitRange();

  // After the scale dialog, whatever its result.
  void AfterScaleDialog();

  // Left click at column x in a client `clientWidth` wide: places the cursor.
  // False (nothing changes) without data or without a plot to click in.
  bool OnLButtonDown(int x, int clientWidth);
  // Right click: no cursor.
  void OnRButtonDown() { mCursorDT = -1; }
  // Arrow keys: a tenth of a division earlier or later, never below 0.
  void OnCursorLeft();
  void OnCursorRight();

  // Paints a client area of the given size; nothing without data.
  std::optional<PaintResult> Paint(QPainter& painter, int width, int height);

  bool HasData() const { return !doc_.Empty(); }

 private:
  // The document's end time (the latest reading's).
  platform::CalendarTime EndTime();

  CSolvantaDoc& doc_;
  ScaleSettings& scale_;
  SeriesTimes times_;
};

}  // namespace display
