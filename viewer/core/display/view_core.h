#pragma once
#include <QPainter>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/calendar_time.h"
#include "viewer/core/data/solvanta_doc.h"
#include "viewer/core/display/plot_renderer.h"
#include "viewer/core/display/range_fit.h"
#include "viewer/core/display/scale_settings.h"
#include "viewer/core/display/scroll_logic.h"
#include "viewer/core/display/series_times.h"
#include "viewer/core/display/viewport.h"

namespace display {

// The view's state and every rule of its handlers, without a window: the
// widget passes events in and carries the answers out (repaint, thumb
// position, status text).
class ViewCore {
 public:
  ViewCore(CSolvantaDoc& doc, ScaleSettings& scale) : mDoc(doc), mScale(scale) {}

  // Cursor time from the log's start; -1: no cursor.
  double mCursorDT = -1;
  // The second cursor (B), from the log's start as well; -1: none.
  double mCursorB = -1;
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

  // Ctrl+wheel at column x: `steps` scales finer (negative: coarser), the
  // moment under x staying under it as far as the log's start and end allow
  // (a column outside the plot counts as its nearer edge). The scale dialog
  // shows the new scale. False when nothing changed.
  bool ZoomAt(int x, int clientWidth, int steps);
  // End: the newest reading at the right edge, or the log's start at the
  // left edge when the log is shorter than the plot. False without data.
  bool ShowEnd();

  // The thumb position that matches the left edge: 0 while the bar is inert.
  int Thumb();

  // After the log folder dialog (ok: it ended with OK). The series is now a
  // different one. With OK and data the left edge goes to the log's start.
  // True when the view must repaint.
  bool AfterOpenDialog(bool ok);
  // After the folder was read again into the document. previousStart: the
  // start time of the series shown before, if there was one. The same log
  // keeps scale, range, left edge (within the log) and the cursors that still
  // lie within it; a log with another start is shown as a new load shows it.
  void AfterReload(std::optional<platform::CalendarTime> previousStart);
  // After readings were added at the series' end (Follow): the time order,
  // extremes and interval are extended, not worked out again; the view is
  // kept as it is.
  void AfterAppend();
  // Fits the temperature range to the data, when there is any, with a margin
  // above and below (FitWithMargin), a reference run's readings included;
  // true if it did. The user's own range goes.
  bool FitRange();
  // View › Fit Range: the range fitted, with its margins, to the readings in
  // view. False when none is in view (nothing changes). The user's own range goes.
  bool FitRangeToView();
  // After Reload, Follow and End: when a reading now in view lies outside
  // the rows the labels leave free, the fitted range is fitted to the
  // readings in view again, and the user's own range (the scale dialog's)
  // is widened just enough to hold them.
  enum class RangeChange { None, Refitted, Widened };
  RangeChange KeepReadingsInView();
  // The range was set by the user in the scale dialog: kept until readings
  // fall outside it.
  void SetUserRange(bool user) { mUserRange = user; }
  bool UserRange() const { return mUserRange; }
  // The client's rows the fits leave free of labels; every paint sets it too.
  void SetPlotBand(const PlotBand& band) { mBand = band; }
  const PlotBand& Band() const { return mBand; }

  // After the scale dialog, whatever its result.
  void AfterScaleDialog();
  // + and - keys: `steps` scales coarser (negative: finer), as choosing that
  // scale in the dialog does: the left edge stays, the ends do not wrap.
  // False when the scale is already at that end.
  bool StepScale(int steps);

  // Left click at column x in a client `clientWidth` wide: places the cursor.
  // False (nothing changes) without data or without a plot to click in.
  bool OnLButtonDown(int x, int clientWidth);
  // Right click: no cursor.
  void OnRButtonDown() {
    mCursorDT = -1;
    mKeysMoveB = false;
  }
  // Arrow keys: a tenth of a division earlier or later, never below 0. They
  // move the cursor set last: B from when it is set until A is placed or
  // removed or B cleared, A otherwise.
  void OnCursorLeft();
  void OnCursorRight();

  // Shift+click or the B key at column x: places B there, a column in the
  // left margin or beyond the plot counting as the plot's edge, and never
  // before the log's start. False without data or without a plot.
  bool PlaceCursorB(int x, int clientWidth);
  // Esc: no B; the keys move A again.
  void ClearCursorB() {
    mCursorB = -1;
    mKeysMoveB = false;
  }
  bool KeysMoveB() const { return mKeysMoveB; }
  // The second cursor's pane: Δt, ΔT and the rate from A to B; empty unless
  // both are placed and some reading has a place in time.
  std::string CursorPairText();

  // A reference run to draw with the log, already on the log's time axis
  // (analysis::ShiftedCopy); nullptr: none. The view does not own it.
  void SetCompare(const CSolvantaDoc* reference);
  bool HasCompare() const { return mCompare != nullptr; }
  // The comparison pane at cursor A: both temperatures and their
  // difference; empty without a reference, a cursor, or a temperature of
  // either there.
  std::string CompareText();
  // View › Notes: the moment (calendar milliseconds) in the middle of the
  // plot as far as the log allows, cursor A on it. False without data.
  bool JumpTo(int64_t calendarMs);
  // The span the figures pane describes, in calendar milliseconds: from
  // cursor to cursor while both are placed, else what the plot shows.
  struct Span {
    int64_t fromMs;
    int64_t toMs;
  };
  std::optional<Span> FiguresSpan();

  // Paints a client area of the given size; nothing without data.
  std::optional<PaintResult> Paint(QPainter& painter, int width, int height);

  bool HasData() const { return !mDoc.Empty(); }

 private:
  // The document's end time (the latest reading's).
  platform::CalendarTime EndTime();
  // The temperature at c seconds from the log's start, as the cursor text
  // reads it off; nothing when no reading has a place in time.
  std::optional<double> TemperatureAtCursor(double c);
  double& KeyCursor() { return mKeysMoveB ? mCursorB : mCursorDT; }

  // Lowest and highest finite temperature among the readings within the
  // plot's span; nothing when none is.
  std::optional<SeriesTimes::Extremes> ExtremesInView();
  void SetRange(const TempRange& range);

  bool mKeysMoveB = false;
  bool mUserRange = false;
  PlotBand mBand;

  CSolvantaDoc& mDoc;
  ScaleSettings& mScale;
  SeriesTimes mTimes;
  const CSolvantaDoc* mCompare = nullptr;
  SeriesTimes mCompareTimes;
};

}  // namespace display
