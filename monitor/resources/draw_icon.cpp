// Draws the program's icon, a thermometer, as the 16 to 128 pixel PNGs kept
// next to this file. Not part of the build; run it by hand after a change:
//   cmake --build build --target draw_quorrel_icon && build/monitor/ui/draw_quorrel_icon monitor/resources
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

QImage Thermometer(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  const double s = size / 32.0;
  const QColor glass(255, 255, 255);
  const QColor outline(0, 0, 128);
  const QColor mercury(255, 0, 0);
  const QColor tick(0, 0, 0);

  // Tube and bulb: white glass with a navy outline.
  QPainterPath tube;
  tube.addRoundedRect(QRectF(12 * s, 2 * s, 8 * s, 22 * s), 4 * s, 4 * s);
  tube.addEllipse(QRectF(9 * s, 19 * s, 14 * s, 12 * s));
  tube.setFillRule(Qt::WindingFill);
  p.setPen(QPen(outline, size >= 32 ? size / 16 : 1));
  p.setBrush(glass);
  p.drawPath(tube.simplified());

  // Mercury: the bulb and a column up to about two thirds.
  p.setPen(Qt::NoPen);
  p.setBrush(mercury);
  p.drawEllipse(QRectF(11.5 * s, 21.5 * s, 9 * s, 7.5 * s));
  p.drawRect(QRectF(14.5 * s, 9 * s, 3 * s, 14 * s));

  // Scale ticks to the right of the tube.
  if (size >= 32) {
    p.setPen(QPen(tick, size / 32));
    for (int y = 6; y <= 18; y += 3)
      p.drawLine(QPointF(22 * s, y * s), QPointF((y % 2 ? 25 : 27) * s, y * s));
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  for (int size : {16, 32, 48, 64, 128}) {
    const QString path = QStringLiteral("%1/quorrel%2.png").arg(dir).arg(size);
    if (!Thermometer(size).save(path)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
