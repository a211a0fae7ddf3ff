#pragma once
#include <QByteArray>
#include <QPageLayout>
#include <QPainter>
#include <QRect>
#include <optional>
#include <string>

#include "platform/calendar_time.h"
#include "platform/text_translation.h"
#include "viewer/core/data/solvanta_doc.h"
#include "viewer/core/export/plot_export.h"

namespace viewer_export {

// The lines above the plot on a printed page.
inline constexpr const char* kReportFolderLabel =
    QUORREL_TR_NOOP("viewer_export::PlotReport", "Папка журнала: ");
inline constexpr const char* kReportCommentLabel =
    QUORREL_TR_NOOP("viewer_export::PlotReport", "Комментарий: ");
inline constexpr const char* kReportSpanLabel = QUORREL_TR_NOOP("viewer_export::PlotReport", "Время: ");

struct ReportText {
  std::string folder;   // the log folder's path, UTF-8
  std::string comment;  // its comment file, UTF-8, lines split by LF
};

// "05.03.2006 14:07:09 – 05.03.2006 14:32:09": the local date-times of the
// plot's left and right edges; empty when either lies outside the calendar.
std::string SpanText(platform::CalendarTime from, platform::CalendarTime to);

// Paints a report page into `page` (the painter's device units): the folder,
// its comment and the plot's span, each on a line of its own in the
// painter's font (a long comment cut to a quarter of the page), then the
// picture RenderPlot makes, status band included, across the page's width.
// The picture is laid out for the page as a window of that size at the
// screen's resolution would show it: the same scale, span, range and
// cursors, its texts in the screen font at their size in points. Only the
// view's fields of `options` are used, not its width and height. Returns
// the picture's error, as PlotPicture's.
std::optional<std::string> PaintReport(QPainter& painter, const QRect& page, CSolvantaDoc& doc,
                                       const PlotOptions& options, const ReportText& text);

struct ReportFile {
  QByteArray bytes;                  // the whole file; empty when it could not be made
  std::optional<std::string> error;  // as PaintReport's: the page is still made
};

// The report page as a PDF file of that page layout and resolution, what a
// printer set to print into a file would write, so that the file can be
// written whole.
ReportFile MakeReportPdf(CSolvantaDoc& doc, const PlotOptions& options, const ReportText& text,
                         const QPageLayout& layout, int resolution, const QString& title);

}  // namespace viewer_export
