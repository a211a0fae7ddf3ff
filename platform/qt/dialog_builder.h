#pragma once
#include <QDialog>
#include <QWidget>
#include <utility>
#include <vector>

#include "platform/dialog_template.h"

namespace platform {

// The widgets made from a dialog template, found by the ids and names the
// template gives them.
class DialogControls {
 public:
  QWidget* ById(int id) const;
  QWidget* ByName(const char* name) const;
  template <typename T>
  T* Get(int id) const {
    return qobject_cast<T*>(ById(id));
  }
  template <typename T>
  T* Named(const char* name) const {
    return qobject_cast<T*>(ByName(name));
  }

 private:
  friend DialogControls BuildDialog(QDialog* dialog, const DialogTemplate& t);
  std::vector<std::pair<const ControlTemplate*, QWidget*>> made_;
};

// Makes a dialog from its template: the id as object name, the caption, the
// dialog font, the fixed size, and each control in the template's order (the
// order Tab follows) with its id as object name ("id<number>"), its text, its
// rectangle converted from dialog units, its style, its tool tip and its
// label's buddy. OK (id 1) accepts the dialog and Cancel (id 2) rejects it.
DialogControls BuildDialog(QDialog* dialog, const DialogTemplate& t);

}  // namespace platform
