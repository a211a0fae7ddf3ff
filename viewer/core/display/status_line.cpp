/*
 * Lays out and draws a tab-separated status text in three slots. DrawStatusLine splits the text
 * and measures each part with the painter's font. LayOutStatusLine turns those widths into slot
 * widths and a centre position, and ShownPart elides a part only when its advance exceeds its
 * slot. The painter's state is saved and restored around the drawing, so the pen change stays
 * local.
 */
#include "viewer/core/display/status_line.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

namespace display {

StatusSlots LayOutStatusLine(int width, int leftWidth, int centreWidth, int rightWidth, int gap) {
  StatusSlots s;
  width = std::max(width, 0);
  // Both whole parts fit with the gap between them.
  if (leftWidth + gap + rightWidth <= width) {
    s.left = leftWidth;
    s.right = rightWidth;
  } else if (rightWidth <= width / 2) {
    // The cursor's reading (on the right) whole; the start text gives way.
    s.right = rightWidth;
    s.left = std::max(width - gap - rightWidth, 0);
  } else if (leftWidth <= width / 2) {
    s.left = leftWidth;
    s.right = std::max(width - gap - leftWidth, 0);
  } else {
    s.left = std::max((width - gap) / 2, 0);
    s.right = std::max(width - gap - s.left, 0);
  }
  // An empty part takes no slot, so no gap is kept for it.
  if (leftWidth == 0) s.left = 0;
  if (rightWidth == 0) s.right = 0;
  // The centred part goes between the two, centred where it fits.
  const int from = s.left > 0 ? s.left + gap : 0;
  const int to = s.right > 0 ? width - s.right - gap : width;
  const int room = std::max(to - from, 0);
  s.centreWidth = std::min(centreWidth, room);
  // For example, width 200, left 60, right 40, gap 10 and centre 50 give from 70 and to 150; the
  // centred x of 75 lies within [70, 100] and stays.
  s.centreX = std::clamp((width - s.centreWidth) / 2, from, std::max(from, to - s.centreWidth));
  return s;
}

QString ShownPart(const QFontMetrics& metrics, const QString& part, int width) {
  if (metrics.horizontalAdvance(part) <= width) return part;
  return metrics.elidedText(part, Qt::ElideRight, width);
}

void DrawStatusLine(QPainter& painter, const QRect& area, const QString& text, const QColor& color) {
  painter.save();
  painter.setPen(color);
  const QStringList parts = text.split(QLatin1Char('\t'));
  const QString left = parts.value(0);
  const QString centre = parts.value(1);
  // Tabs beyond the second belong to the right-aligned part.
  const QString right = parts.size() > 2 ? parts.mid(2).join(QLatin1Char(' ')) : QString();
  const QFontMetrics metrics = painter.fontMetrics();
  // The gap is the advance of two spaces in the current font.
  const int gap = metrics.horizontalAdvance(QStringLiteral("  "));
  const StatusSlots s =
      LayOutStatusLine(area.width(), metrics.horizontalAdvance(left), metrics.horizontalAdvance(centre),
                       metrics.horizontalAdvance(right), gap);
  const auto draw = [&](int x, int w, const QString& part, Qt::Alignment align) {
    if (w <= 0 || part.isEmpty()) return;
    const QString shown = ShownPart(metrics, part, w);
    painter.drawText(QRect(area.left() + x, area.top(), w, area.height()),
                     align | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  };
  draw(0, s.left, left, Qt::AlignLeft);
  draw(s.centreX, s.centreWidth, centre, Qt::AlignHCenter);
  // The right slot ends at the area's right edge.
  draw(area.width() - s.right, s.right, right, Qt::AlignRight);
  painter.restore();
}

}  // namespace display
