#pragma once
#include <QPainter>
#include <optional>
#include <string>

#include "platform/text_translation.h"
#include "viewer/core/data/solvanta_doc.h"
#include "viewer/core/display/plot_overlays.h"
#include "viewer/core/display/series_times.h"
#include "viewer/core/display/viewport.h"

namespace display {

struct PaintResult {
  // What the status bar's message pane is to show.
  std::string statusText;
  // The curve's point buffer could not be had; the curve was left out.
  bool outOfMemory = false;
};

// Paints the whole client area (v.width x v.height, from (0, 0) of the
// painter): white background, axis caption, temperature and time labels,
// grid, curve and the cursor line at cursorDT seconds from the log's start
// (-1: none), and the second cursor's line at cursorB (-1: none). An empty series paints nothing and gives no
// result. A reading that the calendar conversion rejects ends the paint with its error.
// overlays, when given: the limits and a reference's curve under the curve,
// the notes over it (plot_overlays.h).
std::optional<PaintResult> PaintPlot(QPainter& painter, const CSolvantaDoc& doc, SeriesTimes& times,
                                     const Viewport& v, double cursorDT, double cursorB = -1,
                                     const PlotOverlays* overlays = nullptr);

// The axis caption drawn in the top left corner.
inline constexpr const char* kAxisCaption = QUORREL_TR_NOOP("display::PlotRenderer", "T.,гр.С.");

// The message for a curve buffer that cannot be had, and its caption.
inline constexpr const char* kOutOfMemoryText = QUORREL_TR_NOOP(
    "display::PlotRenderer", "Ошибка выделения памяти. Работа приложения не может быть продолжена");
inline constexpr const char* kOutOfMemoryCaption = QUORREL_TR_NOOP("display::PlotRenderer", "Ошибка");

}  // namespace display
