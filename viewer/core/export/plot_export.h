#pragma once
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/calendar_time.h"
#include "viewer/core/data/solvanta_doc.h"
#include "viewer/core/display/time_scales.h"

namespace viewer_export {

// The view to draw: as it stands after opening the folder, then this scale,
// the scroll position moved on by start seconds, and the cursor.
struct PlotOptions {
  int scale = display::kDefaultScaleIndex;
  int64_t start = 0;
  int width = 800;
  int height = 500;
  double cursor = -1;   // seconds from the log's start; -1: none
  double cursorB = -1;  // the second cursor, the same way
  // The temperature range, when not the one fitted to the data.
  std::optional<int> tempLow;
  std::optional<int> tempHigh;
  // A reference run on the log's time axis (analysis::ShiftedCopy), drawn
  // in its own colour, with the comparison's pane at the cursor.
  const CSolvantaDoc* compare = nullptr;
};

struct PlotPicture {
  // The view's client area of width x height as the viewer paints it (the
  // folder's notes and stored limits with it), and a band below with the
  // status bar's text.
  QImage image;
  // Why the plot could not be painted (a date the calendar rejects); the
  // picture then shows the empty view and the idle prompt.
  std::optional<std::string> error;
};

// Needs a QGuiApplication (fonts and palette); no display. The document is
// only read.
PlotPicture RenderPlot(CSolvantaDoc& doc, const PlotOptions& options);

// The whole picture's size: the client area and the status band below it,
// whose height follows the font the picture is painted with.
QSize PictureSize(const PlotOptions& options, const QFontMetrics& font);

struct PaintedPicture {
  std::optional<std::string> error;  // as PlotPicture's
  // The span the plot shows, as calendar times of its left and right edges;
  // none without data.
  std::optional<platform::CalendarTime> viewStart;
  std::optional<platform::CalendarTime> viewEnd;
  std::string statusText;  // the message pane's text, as in the band
};

// Paints the picture RenderPlot makes onto any painter (an image, an SVG or
// PDF generator, a printer), from (0, 0) in the painter's units, with the
// painter's font; PictureSize with that font's metrics gives its extent.
// Lines, curve and texts stay vector shapes on a vector device.
PaintedPicture PaintPicture(QPainter& painter, CSolvantaDoc& doc, const PlotOptions& options);

}  // namespace viewer_export
