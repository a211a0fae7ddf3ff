/*
 * Draws the chart icon in code on a 32-unit design scaled to the asked size, and SolvantaIcon
 * gathers one pixmap for each size in kSolvantaIconSizes.
 */
#include "viewer/gui/app_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

QImage SolvantaIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  // s maps design units to pixels: at size 64, the cursor's x of 20 lands at 40.
  const double s = size / 32.0;
  // Lines as thick as at 32 pixels: 1 for the frame, grid and cursor, 2 for the curve.
  const int thin = size >= 64 ? size / 32 : 1;
  p.setPen(QPen(Qt::black, thin));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(1 * s, 1 * s, 30 * s - 1, 30 * s - 1));
  p.setPen(QPen(Qt::gray, thin));
  for (int i = 1; i < 4; ++i) {
    p.drawLine(QPointF(1 * s, (1 + 7.5 * i) * s), QPointF(31 * s - 1, (1 + 7.5 * i) * s));
  }
  QPolygonF curve;
  // Ten heights in design units; x starts at 3 and steps by 2.9, so the last point sits at 29.1,
  // inside the frame.
  const double ys[] = {24, 22, 23, 14, 8, 10, 9, 16, 20, 19};
  for (int i = 0; i < 10; ++i) curve << QPointF((3 + i * 2.9) * s, ys[i] * s);
  // The curve's pen is twice the thin one from 32 pixels up: 2 against 1 at 32, 8 against 4 at
  // 128.
  p.setPen(QPen(QColor(0, 0, 128), size >= 32 ? size / 16 : 1));
  p.drawPolyline(curve);
  p.setPen(QPen(QColor(0, 128, 0), thin));
  p.drawLine(QPointF(20 * s, 2 * s), QPointF(20 * s, 30 * s));
  return image;
}

QIcon SolvantaIcon() {
  QIcon icon;
  for (int size : kSolvantaIconSizes) icon.addPixmap(QPixmap::fromImage(SolvantaIconImage(size)));
  return icon;
}
