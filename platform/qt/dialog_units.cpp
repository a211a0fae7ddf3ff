#include "platform/qt/dialog_units.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cmath>

namespace platform {
namespace {
// Room beside an entry's text inside the box's field: the line edit's margins.
constexpr int kEntryMargin = 8;
}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetricsF metrics(font);
  // The average width of the 52 Latin letters, as Windows measures a dialog font.
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  baseX_ = metrics.horizontalAdvance(letters) / 52.0;
  baseY_ = metrics.height();
}

int DialogUnits::X(int du) const { return static_cast<int>(std::lround(du * baseX_ / 4.0)); }
int DialogUnits::Y(int du) const { return static_cast<int>(std::lround(du * baseY_ / 8.0)); }

QRect DialogUnits::Rect(int x, int y, int w, int h) const { return QRect(X(x), Y(y), X(w), Y(h)); }

QSize DialogUnits::Size(int w, int h) const { return QSize(X(w), Y(h)); }

void DialogUnits::Place(QWidget* child, int x, int y, int w, int h) const {
  child->setGeometry(Rect(x, y, w, h));
}

QFont DialogFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSize(8);
  return font;
}

void FrameGroupBoxTitles(QWidget* dialog) {
  // The layouts were drawn for frames whose top line runs through the middle
  // of the title, with the controls close below it. Qt's own style puts the
  // title above the frame, which lays the frame's line over those controls.
  dialog->setStyleSheet(
      QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 0.5em; }"
                     "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                     " left: 6px; padding: 0 2px; }"));
}

void WidenToShowEntries(QComboBox* combo) {
  QWidget* dialog = combo->parentWidget();
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = combo->isEditable();
  const int field = combo->style()
                        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                        .width();
  const QFontMetrics metrics = combo->fontMetrics();
  int widest = metrics.horizontalAdvance(combo->currentText());
  for (int i = 0; i < combo->count(); ++i)
    widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
  const int extra = widest + kEntryMargin - field;
  if (extra <= 0 || dialog == nullptr) return;
  // Everything right of the box moves over; whatever reaches as far right as
  // the box grows with it; the dialog grows by as much.
  const int right = combo->geometry().right();
  for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child == combo || child->isWindow()) continue;
    QRect g = child->geometry();
    if (g.left() > right)
      g.translate(extra, 0);
    else if (g.right() >= right)
      g.setWidth(g.width() + extra);
    child->setGeometry(g);
  }
  combo->resize(combo->width() + extra, combo->height());
  dialog->setFixedWidth(dialog->width() + extra);
}

}  // namespace platform
