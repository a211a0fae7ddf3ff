#pragma once
#include <cstdint>
#include <span>

#include "platform/text_translation.h"

// A dialog described as data, the way a resource script describes it: the
// dialog's id, caption and size, and each control's id, kind, text and
// rectangle in dialog units. The programs' resource headers hold these
// tables; platform/qt/dialog_builder.h makes the widgets from them.
namespace platform {

// The id of a control that has none of its own (a label, a frame).
inline constexpr int kNoControlId = -1;

enum class ControlKind : uint8_t {
  Label,          // static text
  GroupBox,       // a frame with a title
  Icon,           // the program's icon (an empty label; the dialog sets the picture)
  PushButton,     // a button; OK (id 1) and Cancel (id 2) accept and reject the dialog
  DefaultButton,  // the button Enter presses
  CheckBox,
  RadioButton,    // the radio buttons of one parent are one exclusive group
  Edit,           // a one-line field
  MultiLineEdit,  // a text pane
  ComboBox,       // a drop-down box that can also be typed into
  ListBox,
};

// Ways a control departs from its kind's usual look and behaviour.
enum ControlStyle : uint32_t {
  kNoStyle = 0,
  kHidden = 1u << 0,
  kDisabled = 1u << 1,
  kReadOnly = 1u << 2,
  kDigitsOnly = 1u << 3,      // an edit that takes only the digits 0-9
  kWordWrap = 1u << 4,        // a label over several lines
  kAlignTop = 1u << 11,       // a label's text or picture from its top left corner
  kSmallFont = 1u << 5,       // three quarters of the dialog font
  kPlainText = 1u << 6,       // a label shown as written, never as markup
  kSizeInPixels = 1u << 7,    // width and height are pixels, not dialog units
  kVerticalScroll = 1u << 8,  // a pane whose scroll bar always shows
  kTabToNext = 1u << 9,       // Tab leaves a text pane instead of typing a tab
  kNoAutoDefault = 1u << 10,  // a button that never becomes the default on focus
};

// One control. text is UTF-8 as written in the resources (Russian texts
// marked QUORREL_TR_NOOP("Resources", ...), shown in the user's language); name is the object name
// of a control beyond the resource's ids (0 when the id gives it); buddy is
// the id of the control a label names, so that its mnemonic and a screen
// reader's name for that control come from the label; accessibleName is what
// a screen reader says for a control that no label names, or says instead of
// a label's text (the degree sign and "C" as one unit).
struct ControlTemplate {
  int id;
  ControlKind kind;
  const char* text;
  int x, y, w, h;
  uint32_t style = kNoStyle;
  const char* name = nullptr;
  int buddy = kNoControlId;
  const char* toolTip = nullptr;
  const char* accessibleName = nullptr;
};

struct DialogTemplate {
  int id;
  const char* caption;
  int w, h;  // dialog units
  std::span<const ControlTemplate> controls;
};

}  // namespace platform
