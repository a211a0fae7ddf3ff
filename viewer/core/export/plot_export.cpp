#include "viewer/core/export/plot_export.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "viewer/core/display/status_line.h"
#include "viewer/core/display/view_core.h"
#include "viewer/resources/resource_ids.h"

namespace viewer_export {
namespace {

int BandHeight(const QFontMetrics& font) { return font.height() + 8; }

}  // namespace

QSize PictureSize(const PlotOptions& o, const QFontMetrics& font) {
  return QSize(o.width, o.height + BandHeight(font));
}

PaintedPicture PaintPicture(QPainter& painter, CSolvantaDoc& doc, const PlotOptions& o) {
  PaintedPicture result;
  const QFontMetrics metrics = painter.fontMetrics();
  const QSize size = PictureSize(o, metrics);
  const QColor window = QGuiApplication::palette().color(QPalette::Window);
  painter.fillRect(QRect(QPoint(0, 0), size), window);

  display::ScaleSettings scale;
  display::ViewCore view(doc, scale);
  std::optional<display::PaintResult> painted;
  std::string pair;     // the second cursor's pane
  std::string compare;  // the comparison's pane
  try {
    view.AfterOpenDialog(true);
    // The rows the labels take, as the viewer's window has them.
    const int text = metrics.height();
    view.SetPlotBand(display::PlotBand{o.height, text, text});
    view.SetCompare(o.compare);
    view.FitRange();
    if (o.tempLow) scale.mTempLow = *o.tempLow;
    if (o.tempHigh) scale.mTempHigh = *o.tempHigh;
    scale.mScaleIndex = o.scale;
    view.AfterScaleDialog();
    if (view.HasData()) {
      view.mViewStart += o.start;
      result.viewStart = view.mViewStart;
      result.viewEnd = view.mViewStart + display::kDivisions * view.mSecPerDiv;
    }
    view.mCursorDT = o.cursor;
    view.mCursorB = o.cursorB;
    painted = view.Paint(painter, o.width, o.height);
    pair = view.CursorPairText();
    compare = view.CompareText();
  } catch (const std::bad_alloc&) {
    throw;  // out of memory is the caller's to handle, not a date outside the calendar
  } catch (const std::exception& e) {
    result.error = e.what();
    result.viewStart.reset();
    result.viewEnd.reset();
    painted.reset();
    pair.clear();
    compare.clear();
    // What a failed paint left is covered: the picture shows the empty view.
    painter.fillRect(QRect(0, 0, o.width, o.height), window);
  }

  // The status bar: the view's text, or the idle prompt when nothing was painted.
  const QString status =
      painted ? QString::fromStdString(painted->statusText) : QString::fromUtf8(display::kIdlePrompt);
  result.statusText = status.toStdString();
  const int band = size.height() - o.height;
  // Also covers what of the time labels reaches below the client area.
  painter.fillRect(QRect(0, o.height, o.width, band), window);
  const QColor text = QGuiApplication::palette().color(QPalette::WindowText);
  QRect area(3, o.height, o.width - 6, band);
  // As in the main frame: the panes at the right, each after a separator.
  for (const std::string* paneText : {&pair, &compare}) {
    if (paneText->empty()) continue;
    const QString pairText = QString::fromStdString(*paneText);
    const int width = metrics.horizontalAdvance(pairText) + 12;
    const QRect pane(area.right() - width + 1, area.top(), width, area.height());
    painter.setPen(text);
    painter.drawLine(pane.left(), pane.top() + 3, pane.left(), pane.bottom() - 3);
    painter.drawText(pane.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, pairText);
    area.setRight(pane.left() - 6);
  }
  display::DrawStatusLine(painter, area, status, text);
  return result;
}

PlotPicture RenderPlot(CSolvantaDoc& doc, const PlotOptions& o) {
  PlotPicture result;
  result.image = QImage(PictureSize(o, QFontMetrics(QGuiApplication::font())), QImage::Format_RGB32);
  QPainter painter(&result.image);
  result.error = PaintPicture(painter, doc, o).error;
  return result;
}

}  // namespace viewer_export
