#pragma once
// The Alt+letter keys of a window's controls: the letter after '&' in the
// texts of its buttons and of the labels that lead to a field.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QWidget>
#include <string>

namespace testing_support {

// The letter '&' marks in text, lower case; null when none ("&&" is a plain '&').
inline QChar MnemonicOf(const QString& text) {
  for (qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0 && at + 1 < text.size();
       at = text.indexOf(QLatin1Char('&'), at + 2)) {
    if (text.at(at + 1) != QLatin1Char('&')) return text.at(at + 1).toLower();
  }
  return {};
}

// Each mnemonic letter of window's controls with the texts that carry it.
inline QMap<QChar, QStringList> MnemonicsOf(QWidget* window) {
  QMap<QChar, QStringList> letters;
  auto note = [&](const QString& text) {
    const QChar letter = MnemonicOf(text);
    if (!letter.isNull()) letters[letter].append(text);
  };
  for (auto* button : window->findChildren<QAbstractButton*>()) note(button->text());
  for (auto* label : window->findChildren<QLabel*>())
    if (label->buddy() != nullptr) note(label->text());
  return letters;
}

// The letters that more than one control of window uses; "" when none.
inline std::string MnemonicClashes(QWidget* window) {
  std::string out;
  const auto letters = MnemonicsOf(window);
  for (auto it = letters.begin(); it != letters.end(); ++it)
    if (it->size() > 1) out += it->join(QStringLiteral(" / ")).toStdString() + "; ";
  return out;
}

inline void CollectAmpersandNames(QAccessibleInterface* node, std::string& out, int depth = 0) {
  if (node == nullptr || depth > 20) return;
  const QString name = node->text(QAccessible::Name);
  if (name.contains(QLatin1Char('&'))) out += name.toStdString() + "; ";
  for (int i = 0; i < node->childCount(); ++i) CollectAmpersandNames(node->child(i), out, depth + 1);
}

// The accessible names under window that show a mnemonic's '&' to a screen reader.
inline std::string NamesWithAmpersand(QWidget* window) {
  window->show();
  QApplication::processEvents();
  std::string out;
  CollectAmpersandNames(QAccessible::queryAccessibleInterface(window), out);
  return out;
}

}  // namespace testing_support
