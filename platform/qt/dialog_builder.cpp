/*
 * Builds a fixed-size dialog from a DialogTemplate. Each ControlTemplate's kind and style bits
 * pick and set up a Qt widget, which is then named and placed in dialog units. Each template entry
 * is recorded in DialogControls with its widget, so callers can find widgets by id or name.
 * Buddies and accessible names are wired in later passes, because a label may refer to a field
 * made after it. DialogControls holds pointers into the template's controls, so the template must
 * outlive any lookup.
 */
#include "platform/qt/dialog_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <cstring>

#include "platform/qt/control_name.h"
#include "platform/qt/dialog_units.h"

namespace platform {
namespace {

// A text of the resources in the user's language.
QString Text(const char* utf8) {
  // A null or empty text gives an empty string without a lookup.
  return utf8 && *utf8 ? QCoreApplication::translate(kResourceContext, utf8) : QString();
}

QPushButton* MakeButton(QWidget* parent, const ControlTemplate& c) {
  auto* button = new QPushButton(Text(c.text), parent);
  if (c.kind == ControlKind::DefaultButton) button->setDefault(true);
  // kNoAutoDefault keeps the button from becoming the default when it takes focus.
  if (c.style & kNoAutoDefault) button->setAutoDefault(false);
  return button;
}

QWidget* Make(QWidget* parent, const ControlTemplate& c) {
  switch (c.kind) {
    case ControlKind::Label: {
      auto* label = new QLabel(Text(c.text), parent);
      if (c.style & kWordWrap) label->setWordWrap(true);
      if (c.style & kAlignTop) label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      // kPlainText shows the text literally, with no rich-text detection.
      if (c.style & kPlainText) label->setTextFormat(Qt::PlainText);
      return label;
    }
    case ControlKind::GroupBox:
      return new QGroupBox(Text(c.text), parent);
    case ControlKind::Icon: {
      // The icon is made as an empty label; its picture is set elsewhere.
      auto* icon = new QLabel(parent);
      if (c.style & kAlignTop) icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return icon;
    }
    case ControlKind::PushButton:
    case ControlKind::DefaultButton:
      return MakeButton(parent, c);
    case ControlKind::CheckBox:
      return new QCheckBox(Text(c.text), parent);
    case ControlKind::RadioButton: {
      auto* radio = new QRadioButton(Text(c.text), parent);
      // Auto-exclusive buttons with the same parent form one group. Every control here is a child
      // of the dialog, so all radio buttons in one dialog exclude each other.
      radio->setAutoExclusive(true);
      return radio;
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(parent);
      edit->setReadOnly(c.style & kReadOnly);
      // Only ASCII digits can be typed: no sign and no spaces. Empty text is still accepted.
      if (c.style & kDigitsOnly) {
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
      }
      return edit;
    }
    case ControlKind::MultiLineEdit: {
      auto* pane = new QPlainTextEdit(parent);
      pane->setReadOnly(c.style & kReadOnly);
      if (c.style & kVerticalScroll) pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      if (c.style & kTabToNext) pane->setTabChangesFocus(true);
      if (c.style & kReadOnly) {
        // Read with the keyboard too: Tab stops here, the arrows scroll and
        // select, and Tab moves on since nothing can be typed.
        pane->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        pane->setFocusPolicy(Qt::StrongFocus);
        pane->setTabChangesFocus(true);
      }
      return pane;
    }
    case ControlKind::ComboBox: {
      auto* combo = new QComboBox(parent);
      // Typed text stays in the field; NoInsert keeps Enter from adding it to the list.
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);
      return combo;
    }
    case ControlKind::ListBox:
      return new QListWidget(parent);
  }
  // Reached when the kind matches no case, so the caller still gets a widget.
  return new QWidget(parent);
}

}  // namespace

// Linear search in template order; the first match wins. kNoControlId never matches, so a control
// without an id is found only by name.
QWidget* DialogControls::ById(int id) const {
  for (const auto& [t, widget] : made_) {
    if (t->id == id && id != kNoControlId) return widget;
  }
  return nullptr;
}

// name must not be null, since it goes to strcmp. The first match wins.
QWidget* DialogControls::ByName(const char* name) const {
  for (const auto& [t, widget] : made_) {
    if (t->name != nullptr && std::strcmp(t->name, name) == 0) return widget;
  }
  return nullptr;
}

DialogControls BuildDialog(QDialog* dialog, const DialogTemplate& t) {
  dialog->setObjectName(ControlName(t.id));
  dialog->setWindowTitle(Text(t.caption));
  dialog->setFont(DialogFont());
  bool frames = false;
  // The style sheet is applied only when a group box exists; other dialogs keep the style's own
  // look.
  for (const ControlTemplate& c : t.controls) frames = frames || c.kind == ControlKind::GroupBox;
  if (frames) FrameGroupBoxTitles(dialog);
  // Measured after setFont, so every size follows the dialog font.
  const DialogUnits du(dialog->font());
  dialog->setFixedSize(du.Size(t.w, t.h));

  DialogControls controls;
  for (const ControlTemplate& c : t.controls) {
    QWidget* widget = Make(dialog, c);
    // A name takes precedence over the id. A control with neither gets no object name.
    if (c.name != nullptr)
      widget->setObjectName(QString::fromUtf8(c.name));
    else if (c.id != kNoControlId)
      widget->setObjectName(ControlName(c.id));
    if (c.style & kSmallFont) {
      QFont font = dialog->font();
      // E.g. 8 pt becomes 6 pt.
      font.setPointSizeF(font.pointSizeF() * 0.75);
      widget->setFont(font);
    }
    // The position is in dialog units; the width and height stay in pixels.
    if (c.style & kSizeInPixels)
      widget->setGeometry(du.X(c.x), du.Y(c.y), c.w, c.h);
    else
      du.Place(widget, c.x, c.y, c.w, c.h);
    if (c.style & kHidden) widget->setVisible(false);
    if (c.style & kDisabled) widget->setEnabled(false);
    if (c.toolTip != nullptr) widget->setToolTip(Text(c.toolTip));
    if (c.accessibleName != nullptr) widget->setAccessibleName(Text(c.accessibleName));
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
      // Ids 1 and 2 close the dialog from any push button kind, the default button included.
      if (c.id == 1) QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
      if (c.id == 2) QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
    }
    controls.made_.emplace_back(&c, widget);
  }
  // Buddies once every control exists: a label may come before its field. A
  // field without a name of its own is read out by its label's words.
  for (const auto& [c, widget] : controls.made_) {
    if (c->buddy == kNoControlId) continue;
    auto* label = qobject_cast<QLabel*>(widget);
    QWidget* field = controls.ById(c->buddy);
    // Only a QLabel takes a buddy; an unknown buddy id is skipped without notice.
    if (label == nullptr || field == nullptr) continue;
    label->setBuddy(field);
    // Mnemonic markers are removed, so "&Name" becomes "Name".
    if (field->accessibleName().isEmpty()) field->setAccessibleName(label->text().remove(QLatin1Char('&')));
  }
  // A box that can be typed into is read out by the name of its field as well.
  for (const auto& [c, widget] : controls.made_) {
    auto* combo = qobject_cast<QComboBox*>(widget);
    // Must run after the buddy pass, which may be what gave the combo its accessible name.
    if (combo != nullptr && combo->lineEdit() != nullptr && combo->lineEdit()->accessibleName().isEmpty())
      combo->lineEdit()->setAccessibleName(combo->accessibleName());
  }
  return controls;
}

}  // namespace platform
