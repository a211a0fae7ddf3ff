#pragma once
#include <QFont>
#include <QRect>
#include <QWidget>

namespace platform {

// Converts the dialog units of the control tables to pixels: a horizontal
// unit is a quarter of the dialog font's average character width, a vertical
// unit an eighth of its height, as the dialog templates were laid out.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  int X(int du) const;
  int Y(int du) const;
  QRect Rect(int x, int y, int w, int h) const;
  QSize Size(int w, int h) const;
  // Places a child at a rectangle given in dialog units.
  void Place(QWidget* child, int x, int y, int w, int h) const;

 private:
  double baseX_;
  double baseY_;
};

// The font the dialogs are laid out with (the stand-in for "MS Sans Serif" 8).
QFont DialogFont();

}  // namespace platform
