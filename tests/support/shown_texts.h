#pragma once
// Every text a window shows or gives a screen reader, for checks of the
// language a user sees: titles, labels, buttons, group boxes, list entries
// of combo boxes, tips, accessible names and descriptions, and the menus of
// the window and its controls, with their submenus.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QWidget>
#include <string>
#include <vector>

namespace testing_support {

inline bool HasCyrillic(const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) return true;
  }
  return false;
}

namespace shown_texts_detail {

inline std::string Where(const QObject* o) {
  return std::string(o->metaObject()->className()) + " " + o->objectName().toStdString();
}

inline void AddText(std::vector<std::pair<std::string, QString>>& out, const QObject* o, const char* what,
                    const QString& text) {
  if (!text.isEmpty()) out.emplace_back(Where(o) + " " + what, text);
}

inline void AddActions(std::vector<std::pair<std::string, QString>>& out, const QList<QAction*>& actions,
                       int depth = 0) {
  for (const QAction* action : actions) {
    AddText(out, action, "text", action->text());
    AddText(out, action, "tip",
            action->toolTip() == QString(action->text()).remove(QLatin1Char('&')) ? QString()
                                                                                  : action->toolTip());
    AddText(out, action, "status tip", action->statusTip());
    if (action->menu() && depth < 8) {
      AddText(out, action->menu(), "title", action->menu()->title());
      AddActions(out, action->menu()->actions(), depth + 1);
    }
  }
}

inline void AddWidget(std::vector<std::pair<std::string, QString>>& out, QWidget* w) {
  if (w->isWindow()) AddText(out, w, "window title", w->windowTitle());
  AddText(out, w, "tool tip", w->toolTip());
  AddText(out, w, "what's this", w->whatsThis());
  AddText(out, w, "accessible name", w->accessibleName());
  AddText(out, w, "accessible description", w->accessibleDescription());
  if (auto* label = qobject_cast<QLabel*>(w)) AddText(out, w, "text", label->text());
  if (auto* button = qobject_cast<QAbstractButton*>(w)) AddText(out, w, "text", button->text());
  if (auto* box = qobject_cast<QGroupBox*>(w)) AddText(out, w, "title", box->title());
  if (auto* edit = qobject_cast<QLineEdit*>(w)) AddText(out, w, "placeholder", edit->placeholderText());
  if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) AddText(out, w, "placeholder", edit->placeholderText());
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    for (int i = 0; i < combo->count(); ++i) AddText(out, w, "entry", combo->itemText(i));
  }
  if (auto* menu = qobject_cast<QMenu*>(w)) AddText(out, w, "title", menu->title());
  AddActions(out, w->actions());
}

}  // namespace shown_texts_detail

// The texts of a window and everything inside it: (where, text) pairs.
inline std::vector<std::pair<std::string, QString>> ShownTexts(QWidget* window) {
  std::vector<std::pair<std::string, QString>> out;
  shown_texts_detail::AddWidget(out, window);
  for (QWidget* w : window->findChildren<QWidget*>()) shown_texts_detail::AddWidget(out, w);
  if (auto* main = qobject_cast<QMainWindow*>(window); main && main->menuBar()) {
    shown_texts_detail::AddActions(out, main->menuBar()->actions());
  }
  return out;
}

// "where: text" for each text of the window with a Cyrillic letter; "" when none.
inline std::string CyrillicTexts(QWidget* window) {
  std::string found;
  for (const auto& [where, text] : ShownTexts(window)) {
    if (HasCyrillic(text)) found += where + ": " + text.toStdString() + "\n";
  }
  return found;
}

}  // namespace testing_support
