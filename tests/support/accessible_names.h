#pragma once
// Walks a window's accessibility tree as a screen reader gets it and lists the
// controls a user can reach with the keyboard that have no name to read out.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QWidget>
#include <string>

namespace testing_support {

inline void CollectNameless(QAccessibleInterface* node, std::string& out, int depth = 0) {
  if (node == nullptr || depth > 20) return;
  const QAccessible::State state = node->state();
  if (state.focusable && !state.invisible && !state.disabled &&
      node->text(QAccessible::Name).trimmed().isEmpty()) {
    QObject* object = node->object();
    out += (object ? std::string(object->metaObject()->className()) + " '" +
                         object->objectName().toStdString() + "'"
                   : std::string("?")) +
           "; ";
  }
  for (int i = 0; i < node->childCount(); ++i) CollectNameless(node->child(i), out, depth + 1);
}

// The focusable controls of window without an accessible name; "" when none.
inline std::string NamelessFocusableControls(QWidget* window) {
  window->show();
  QApplication::processEvents();
  std::string out;
  CollectNameless(QAccessible::queryAccessibleInterface(window), out);
  return out;
}

}  // namespace testing_support
