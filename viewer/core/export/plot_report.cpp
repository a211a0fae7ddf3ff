#include "viewer/core/export/plot_report.h"

#include <QBuffer>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "platform/c_numbers.h"
#include "platform/text_translation.h"
#include "viewer/core/export/picture_file.h"

namespace viewer_export {
namespace {

std::string LocalText(platform::CalendarTime t) {
  platform::SystemTime local;
  if (!platform::BreakDownLocal(t, local)) return {};
  return platform::FormatC("%02d.%02d.%04d %02d:%02d:%02d", local.wDay, local.wMonth, local.wYear,
                           local.wHour, local.wMinute, local.wSecond);
}

// Draws text wrapped into the width of `area` from its top, the lines that
// fit into maxHeight (at least one); returns the height used. What does not
// fit is left out, not drawn outside: a PDF's reader would still find it.
int DrawLines(QPainter& painter, const QRect& area, int maxHeight, QString text) {
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(text, painter.font(), painter.device());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  qreal height = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(area.width());
    if (height > 0 && height + line.height() > maxHeight) {
      // The rest of the text goes onto this line, which is not drawn.
      line.setNumColumns(text.size());
      line.setPosition(QPointF(0, -1e9));
      break;
    }
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();
  painter.save();
  painter.setClipRect(QRectF(area.left(), area.top(), area.width(), height));
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    if (line.y() >= 0) line.draw(&painter, area.topLeft());
  }
  painter.restore();
  return static_cast<int>(std::ceil(height));
}

}  // namespace

std::string SpanText(platform::CalendarTime from, platform::CalendarTime to) {
  const std::string a = LocalText(from);
  const std::string b = LocalText(to);
  if (a.empty() || b.empty()) return {};
  return a + " \u2013 " + b;
}

std::optional<std::string> PaintReport(QPainter& painter, const QRect& page, CSolvantaDoc& doc,
                                       const PlotOptions& options, const ReportText& text) {
  painter.save();
  // Device units per pixel of the screen the picture is laid out for.
  const double scale = static_cast<double>(painter.device()->logicalDpiX()) / PictureDpi();
  // The screen font at its screen size: one of its pixels becomes `scale` device units.
  QFont pictureFont = QGuiApplication::font();
  pictureFont.setPixelSize(QFontInfo(QGuiApplication::font()).pixelSize());

  const QFontMetrics header = painter.fontMetrics();
  const int gap = header.lineSpacing() / 2;
  int y = page.top();
  painter.setPen(Qt::black);
  y +=
      DrawLines(painter, QRect(page.left(), y, page.width(), 0), page.height() / 8,
                QString::fromStdString(platform::Translate("viewer_export::PlotReport", kReportFolderLabel)) +
                    QString::fromStdString(text.folder));
  if (!text.comment.empty()) {
    y += DrawLines(
        painter, QRect(page.left(), y, page.width(), 0), page.height() / 4,
        QString::fromStdString(platform::Translate("viewer_export::PlotReport", kReportCommentLabel)) +
            QString::fromStdString(text.comment));
  }
  // The span's line is kept free: its edges come from painting the picture.
  const int spanTop = y;
  y += header.lineSpacing() + gap;

  // The picture across the page, no taller than three quarters of its width.
  painter.save();
  painter.translate(page.left(), y);
  painter.scale(scale, scale);
  painter.setFont(pictureFont);
  PlotOptions o = options;
  o.height = 0;
  const int band = PictureSize(o, painter.fontMetrics()).height();
  o.width = std::max(1, static_cast<int>(page.width() / scale));
  const int free = static_cast<int>((page.bottom() + 1 - y) / scale) - band;
  o.height = std::max(1, std::min(free, o.width * 3 / 4));
  const PaintedPicture picture = PaintPicture(painter, doc, o);
  painter.restore();

  std::string span;
  if (picture.viewStart && picture.viewEnd) span = SpanText(*picture.viewStart, *picture.viewEnd);
  painter.drawText(
      QRect(page.left(), spanTop, page.width(), header.lineSpacing()), Qt::AlignLeft | Qt::AlignTop,
      QString::fromStdString(platform::Translate("viewer_export::PlotReport", kReportSpanLabel)) +
          QString::fromStdString(span));
  painter.restore();
  return picture.error;
}

ReportFile MakeReportPdf(CSolvantaDoc& doc, const PlotOptions& options, const ReportText& text,
                         const QPageLayout& layout, int resolution, const QString& title) {
  ReportFile file;
  QBuffer device(&file.bytes);
  if (!device.open(QIODevice::WriteOnly)) return file;
  QPdfWriter pdf(&device);
  pdf.setResolution(resolution);
  pdf.setTitle(title);
  if (!pdf.setPageLayout(layout)) {
    file.bytes.clear();
    return file;
  }
  QPainter painter;
  if (!painter.begin(&pdf)) {
    file.bytes.clear();
    return file;
  }
  const QRect page(QPoint(0, 0), pdf.pageLayout().paintRectPixels(resolution).size());
  file.error = PaintReport(painter, page, doc, options, text);
  if (!painter.end()) file.bytes.clear();
  return file;
}

}  // namespace viewer_export
