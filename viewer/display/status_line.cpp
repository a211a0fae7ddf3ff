/*
 * Splits a status text at tabs and draws up to three pieces over the same rectangle, each with its
 * own horizontal alignment, then restores the painter's state.
 */
#include "viewer/display/status_line.h"

#include <QStringList>

namespace display {

void DrawStatusLine(QPainter& painter, const QRect& area, const QString& text, const QColor& color) {
  painter.save();
  painter.setPen(color);
  const QStringList parts = text.split(QLatin1Char('\t'));
  const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  // Text with no tab is drawn left-aligned only.
  for (int i = 0; i < parts.size() && i < 3; ++i) {
    // Tabs beyond the second belong to the right-aligned part.
    const QString part = i == 2 ? parts.mid(2).join(QLatin1Char(' ')) : parts[i];
    painter.drawText(area, aligns[i] | Qt::AlignVCenter | Qt::TextSingleLine, part);
  }
  painter.restore();
}

}  // namespace display
