#pragma once
#include <QPainter>
#include <QRect>
#include <optional>
#include <string>
#include <vector>

#include "logformat/limits_file.h"
#include "logformat/notes_file.h"
#include "platform/text_translation.h"
#include "viewer/core/data/solvanta_doc.h"
#include "viewer/core/display/series_times.h"
#include "viewer/core/display/viewport.h"

// What the plot shows beside the log's own curve: the notes entered during
// the run, the alarm limits stored with it and a reference run to compare
// with. Each is a drawing step of its own, inside the plot's clip.
namespace display {

struct PlotOverlays {
  const std::vector<logformat::Note>* notes = nullptr;  // in time order
  logformat::AlarmLimits limits;
  // A reference run already moved onto the log's time axis, and the time
  // order the paint keeps for it.
  const CSolvantaDoc* compare = nullptr;
  SeriesTimes* compareTimes = nullptr;
};

// Under the log's curve: the limits as horizontal lines with their values,
// and the reference's curve.
void DrawUnderCurve(QPainter& p, const Viewport& v, const QRect& plot, const PlotOverlays& overlays);

// Over the log's curve: a vertical line at each note in view, its text at
// the top of the plot; labels that would overlap go a row lower.
void DrawNoteMarkers(QPainter& p, const Viewport& v, const QRect& plot,
                     const std::vector<logformat::Note>& notes);

// A note lies under the cursor when its line is within this many columns of
// the cursor's.
inline constexpr int kNoteReach = 4;

// The notes under the cursor at c seconds from the log's start (start: its
// calendar second); their texts joined by "; ", empty when there is none.
std::string NotesAtCursor(const std::vector<logformat::Note>& notes, const Viewport& v,
                          platform::CalendarTime start, double c);

// "   Заметка: <text>" added to the cursor's status text.
inline constexpr const char* kNoteLabel = QUORREL_TR_NOOP("viewer::PlotOverlays", "Заметка: ");

// The reference's temperature at c seconds from the log's start, as the
// cursor reads the log's own: nothing in a gap or without placed readings.
std::optional<double> TemperatureAt(const SeriesTimes& times, platform::CalendarTime start, double c);

// The comparison pane: "Журнал T.t   Сравнение T.t   Разность ±D.d °C"
// (log minus reference).
std::string CompareText(double logTemperature, double referenceTemperature);

}  // namespace display
