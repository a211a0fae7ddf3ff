#include "viewer/export/plot_export.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "viewer/display/status_line.h"
#include "viewer/display/view_core.h"
#include "viewer/resources/resource_ids.h"

namespace viewer_export {

PlotPicture RenderPlot(CSolvantaDoc& doc, const PlotOptions& o) {
  PlotPicture result;
  display::ScaleSettings scale;
  display::ViewCore view(doc, scale);
  std::optional<display::PaintResult> painted;
  std::string pair;     // the second cursor's pane
  std::string compare;  // the comparison's pane
  QImage client(o.width, o.height, QImage::Format_RGB32);
  client.fill(QGuiApplication::palette().color(QPalette::Window));
  try {
    view.AfterOpenDialog(true);
    // The rows the labels take, as the viewer's window has them.
    const int text = QFontMetrics(QGuiApplication::font()).height();
    view.SetPlotBand(display::PlotBand{o.height, text, text});
    view.SetCompare(o.compare);
    view.FitRange();
    if (o.tempLow) scale.mTempLow = *o.tempLow;
    if (o.tempHigh) scale.mTempHigh = *o.tempHigh;
    scale.mScaleIndex = o.scale;
    view.AfterScaleDialog();
    if (view.HasData()) view.mViewStart += o.start;
    view.mCursorDT = o.cursor;
    view.mCursorB = o.cursorB;
    QPainter painter(&client);
    painted = view.Paint(painter, o.width, o.height);
    pair = view.CursorPairText();
    compare = view.CompareText();
  } catch (const std::bad_alloc&) {
    throw;  // out of memory is the caller's to handle, not a date outside the calendar
  } catch (const std::exception& e) {
    result.error = e.what();
  }

  // The status bar: the view's text, or the idle prompt when nothing was painted.
  const QString status =
      painted ? QString::fromStdString(painted->statusText) : QString::fromUtf8(display::kIdlePrompt);
  const int band = QFontMetrics(QGuiApplication::font()).height() + 8;
  result.image = QImage(o.width, o.height + band, QImage::Format_RGB32);
  result.image.fill(QGuiApplication::palette().color(QPalette::Window));
  {
    QPainter painter(&result.image);
    painter.drawImage(0, 0, client);
    const QColor text = QGuiApplication::palette().color(QPalette::WindowText);
    QRect area(3, o.height, o.width - 6, band);
    // As in the main frame: the panes at the right, each after a separator.
    for (const std::string* paneText : {&pair, &compare}) {
      if (paneText->empty()) continue;
      const QString pairText = QString::fromStdString(*paneText);
      const int width = QFontMetrics(QGuiApplication::font()).horizontalAdvance(pairText) + 12;
      const QRect pane(area.right() - width + 1, area.top(), width, area.height());
      painter.setPen(text);
      painter.drawLine(pane.left(), pane.top() + 3, pane.left(), pane.bottom() - 3);
      painter.drawText(pane.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, pairText);
      area.setRight(pane.left() - 6);
    }
    display::DrawStatusLine(painter, area, status, text);
  }
  return result;
}

}  // namespace viewer_export
