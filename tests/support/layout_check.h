/*
 * ShownLayoutFaults shows the window and runs pending events so the layout has set every geometry.
 * It then calls LayoutFaults, joins the messages one per line and hides the window again.
 * LayoutFaults takes only the window's visible direct children that are not windows themselves. A
 * first pass measures each control's text against the room its style gives it, and a second pass
 * compares every pair of geometries. Describe names each control in the messages, and the same
 * strings are the keys of AllowedOverlaps.
 */
#pragma once
// Checks a dialog's layout at the dialog font as a user sees it: every text
// shows whole (no cut, no elision), no two controls lie on each other, and a
// control inside a group box stays off its frame and title.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QWidget>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Uses the label text, button text or group box title, and falls back to the object name when that
// is empty or the widget is none of these; e.g. QPushButton 'OK'. A '&' stays in the text, so
// AllowedOverlaps keys must carry it as written.
inline std::string Describe(const QWidget* w) {
  QString text;
  if (auto* label = qobject_cast<const QLabel*>(w))
    text = label->text();
  else if (auto* button = qobject_cast<const QAbstractButton*>(w))
    text = button->text();
  else if (auto* box = qobject_cast<const QGroupBox*>(w))
    text = box->title();
  return (QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" '") +
          (text.isEmpty() ? w->objectName() : text) + QStringLiteral("'"))
      .toStdString();
}

// Pairs of controls that the layout lays over each other on purpose, by their texts.
using AllowedOverlaps = std::set<std::pair<std::string, std::string>>;

inline std::vector<std::string> LayoutFaults(QWidget* window, const AllowedOverlaps& allowed = {}) {
  std::vector<std::string> faults;
  const auto fault = [&](const QWidget* w, const std::string& what) {
    faults.push_back(Describe(w) + ": " + what);
  };
  std::vector<QWidget*> controls;
  // Direct children only: widgets placed inside a group box or another container are not visited;
  // a group box is checked only against its siblings.
  for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w->isWindow() || !w->isVisibleTo(window)) continue;
    controls.push_back(w);
  }

  for (QWidget* w : controls) {
    const QFontMetrics fm = w->fontMetrics();
    QStyle* style = w->style();
    if (auto* label = qobject_cast<QLabel*>(w)) {
      const QString text = label->text();
      // Rich text is skipped because the font metrics would measure its markup as plain
      // characters.
      if (text.isEmpty() || label->textFormat() == Qt::RichText) continue;
      const QRect room = label->contentsRect();
      int flags = label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
      // A label with a buddy draws its '&' as the underline of the next letter.
      if (label->buddy() != nullptr) flags |= Qt::TextShowMnemonic;
      // Laid out in the label's own rectangle with its wrapping and alignment, a wrapped text
      // grows downwards and a single line grows sideways; either excess is a fault.
      const QRect need = fm.boundingRect(room, flags | int(label->alignment()), text);
      if (need.width() > room.width() || need.height() > room.height()) {
        fault(w, "text needs " + std::to_string(need.width()) + "x" + std::to_string(need.height()) +
                     ", has " + std::to_string(room.width()) + "x" + std::to_string(room.height()));
      }
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      QStyleOptionButton opt;
      opt.initFrom(button);
      opt.text = button->text();
      QStyle::SubElement element = QStyle::SE_PushButtonContents;
      if (qobject_cast<QRadioButton*>(w)) element = QStyle::SE_RadioButtonContents;
      if (qobject_cast<QCheckBox*>(w)) element = QStyle::SE_CheckBoxContents;
      // The style's contents rectangle for the button's kind is the room; the height may fall
      // short by up to 2 pixels before it counts.
      const QRect room = style->subElementRect(element, &opt, button);
      const int need = fm.horizontalAdvance(QString(button->text()).remove(QLatin1Char('&')));
      if (need > room.width() || fm.height() > room.height() + 2) {
        fault(w, "text needs " + std::to_string(need) + "x" + std::to_string(fm.height()) + ", has " +
                     std::to_string(room.width()) + "x" + std::to_string(room.height()));
      }
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
      // A title must fit with two average character widths to spare within the box's width.
      const int need = fm.horizontalAdvance(box->title()) + fm.averageCharWidth() * 2;
      if (need > box->width()) fault(w, "title does not fit");
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      QStyleOptionComboBox opt;
      opt.initFrom(combo);
      opt.editable = combo->isEditable();
      const int field =
          style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo).width();
      // The list is the larger of the edit field and the popup's minimum width less both frames
      // and a scroll bar. E.g. field 100, minimum 130, frame 1, scroll bar 16 gives 112, so an
      // entry 110 pixels wide needs 114 and is reported.
      const int list = std::max(field, combo->view()->minimumWidth() - 2 * combo->view()->frameWidth() -
                                           combo->view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
      for (int i = 0; i < combo->count(); ++i) {
        const int need = fm.horizontalAdvance(combo->itemText(i)) + 4;
        if (need > list) fault(w, "list entry '" + combo->itemText(i).toStdString() + "' cut");
      }
      if (fm.horizontalAdvance(combo->currentText()) + 4 > field) {
        fault(w, "shown text '" + combo->currentText().toStdString() + "' cut");
      }
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      // A read-only field is a display: its text must show whole.
      if (edit->isReadOnly() && fm.horizontalAdvance(edit->text()) + 8 > edit->width()) {
        fault(w, "text '" + edit->text().toStdString() + "' cut");
      }
    }
  }

  // Each unordered pair is looked at once; pairs that do not touch are skipped.
  for (size_t i = 0; i < controls.size(); ++i) {
    for (size_t j = i + 1; j < controls.size(); ++j) {
      QWidget* a = controls[i];
      QWidget* b = controls[j];
      auto* boxA = qobject_cast<QGroupBox*>(a);
      auto* boxB = qobject_cast<QGroupBox*>(b);
      if (!a->geometry().intersects(b->geometry())) continue;
      // When either control is a group box, the frame and title test replaces the overlap test,
      // and AllowedOverlaps is not consulted; for two boxes the first is treated as the box.
      if (boxA || boxB) {
        QGroupBox* box = boxA ? boxA : boxB;
        QWidget* inner = boxA ? b : a;
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = box->title();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        // The style gives these rectangles in the box's own coordinates; moving them by the box's
        // position puts them in the parent's coordinates, where the sibling's geometry lies.
        const QRect frame = box->style()
                                ->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxFrame, box)
                                .translated(box->pos());
        const QRect title = box->style()
                                ->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box)
                                .translated(box->pos());
        // A control needs a little air between it and the frame's lines.
        if (!frame.adjusted(2, 2, -2, -2).contains(inner->geometry())) {
          // The sibling must lie wholly inside the frame shrunk by 2 pixels on each side; only
          // when it does is it tested against the title.
          faults.push_back(Describe(inner) + " lies on the frame of " + Describe(box));
        } else if (inner->geometry().intersects(title)) {
          faults.push_back(Describe(inner) + " lies on the title of " + Describe(box));
        }
        continue;
      }
      // An allowed pair matches in either order.
      if (allowed.count({Describe(a), Describe(b)}) || allowed.count({Describe(b), Describe(a)})) continue;
      faults.push_back(Describe(a) + " overlaps " + Describe(b));
    }
  }
  return faults;
}

// The faults of window as shown, one a line; empty when there are none.
inline std::string ShownLayoutFaults(QWidget& window, const AllowedOverlaps& allowed = {}) {
  window.show();
  // Processing events lets the layout run, so geometries and fonts are the ones the user sees.
  QApplication::processEvents();
  std::string all;
  for (const std::string& f : LayoutFaults(&window, allowed)) all += f + "\n";
  // The window ends hidden even if it was shown before the call.
  window.hide();
  return all;
}

}  // namespace testing_support
