/*
 * Draws the viewer's icon at 16 and 32 pixels from one sketch laid out on a 32-unit grid, so both
 * sizes show the same picture.
 */
#include "viewer/display/app_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace {

// Units scale by size/32 (0.5 at 16 pixels); the three grey lines quarter the frame, and the
// curve's pen is 2 pixels wide only from 32 pixels up.
QPixmap Draw(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  const double s = size / 32.0;
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(1 * s, 1 * s, 30 * s - 1, 30 * s - 1));
  p.setPen(QPen(Qt::gray, 1));
  for (int i = 1; i < 4; ++i) {
    p.drawLine(QPointF(1 * s, (1 + 7.5 * i) * s), QPointF(31 * s - 1, (1 + 7.5 * i) * s));
  }
  QPolygonF curve;
  const double ys[] = {24, 22, 23, 14, 8, 10, 9, 16, 20, 19};
  for (int i = 0; i < 10; ++i) curve << QPointF((3 + i * 2.9) * s, ys[i] * s);
  p.setPen(QPen(QColor(0, 0, 128), size >= 32 ? 2 : 1));
  p.drawPolyline(curve);
  p.setPen(QPen(QColor(0, 128, 0), 1));
  p.drawLine(QPointF(20 * s, 2 * s), QPointF(20 * s, 30 * s));
  return pixmap;
}

}  // namespace

QIcon SolvantaIcon() {
  QIcon icon;
  icon.addPixmap(Draw(16));
  icon.addPixmap(Draw(32));
  return icon;
}
