#pragma once
#include <QComboBox>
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

// Group box titles of the dialog set into the frame's top line, as the
// control tables expect.
void FrameGroupBoxTitles(QWidget* dialog);

// Widens a combo box of a dialog laid out in dialog units until its shown
// text and every entry fit whole (a long home folder in a drive box); the
// controls right of it move over and the dialog grows as much.
void WidenToShowEntries(QComboBox* combo);

}  // namespace platform
