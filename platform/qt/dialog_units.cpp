#include "platform/qt/dialog_units.h"

#include <QFontMetricsF>
#include <cmath>

namespace platform {

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetricsF metrics(font);
  // The average width of the 52 Latin letters, as Windows measures a dialog font.
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  baseX_ = metrics.horizontalAdvance(letters) / 52.0;
  baseY_ = metrics.height();
}

int DialogUnits::X(int du) const { return static_cast<int>(std::lround(du * baseX_ / 4.0)); }
int DialogUnits::Y(int du) const { return static_cast<int>(std::lround(du * baseY_ / 8.0)); }

QRect DialogUnits::Rect(int x, int y, int w, int h) const {
  return QRect(X(x), Y(y), X(w), Y(h));
}

QSize DialogUnits::Size(int w, int h) const { return QSize(X(w), Y(h)); }

void DialogUnits::Place(QWidget* child, int x, int y, int w, int h) const {
  child->setGeometry(Rect(x, y, w, h));
}

QFont DialogFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSize(8);
  return font;
}

}  // namespace platform
