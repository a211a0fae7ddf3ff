// Qt's own buttons speak the language the programs choose for the locale:
// under C.UTF-8 and ru_RU.UTF-8 the Russian of the texts beside them, under
// en_US.UTF-8 English. CTest runs this program under each of the three.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>
#include <map>

#include "platform/qt/qt_prompts.h"
#include "platform/ui_language.h"
#include "tests/support/qt_application.h"
#include "tests/support/shown_texts.h"

namespace testing_support {
namespace {

QStringList ButtonTexts(QWidget* window) {
  QStringList texts;
  for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (button->isVisibleTo(window) && !button->text().isEmpty()) texts << button->text();
  }
  texts.sort();
  return texts;
}

bool English() { return platform::UiLanguageFromEnvironment() == platform::UiLanguage::English; }

TEST(QtButtons, MessageBoxesAnswerInTheChosenLanguage) {
  using Buttons = QMessageBox::StandardButtons;
  const std::map<int, std::pair<QStringList, QStringList>> expected = {
      // buttons: Russian, English
      {int(QMessageBox::Ok), {{"OK"}, {"OK"}}},
      {int(QMessageBox::Yes | QMessageBox::No), {{"&Да", "&Нет"}, {"&No", "&Yes"}}},
      {int(QMessageBox::Retry | QMessageBox::Cancel), {{"Отмена", "Повторить"}, {"Cancel", "Retry"}}},
  };
  for (const auto& [buttons, texts] : expected) {
    auto box = platform::QtPrompts::MakeBox("text", "caption", platform::MessageIcon::Question,
                                            Buttons(QMessageBox::StandardButton(buttons)), nullptr);
    box->show();
    QApplication::processEvents();
    EXPECT_EQ(ButtonTexts(box.get()), English() ? texts.second : texts.first);
  }
}

// Every button of a dialog that has Cyrillic in Russian, or none in English;
// "OK" is the same in both.
std::string ButtonsInTheWrongLanguage(QWidget* window) {
  std::string wrong;
  for (const QString& text : ButtonTexts(window)) {
    if (text == QStringLiteral("OK")) continue;
    // The page and copy counts' arrows, sizes and the like have no words.
    if (!text.contains(QRegularExpression(QStringLiteral("[A-Za-z\u0400-\u04FF]")))) continue;
    if (HasCyrillic(text) == English()) wrong += text.toStdString() + "; ";
  }
  return wrong;
}

TEST(QtButtons, FileAndPrintDialogsAnswerInTheChosenLanguage) {
  QFileDialog open(nullptr, QStringLiteral("Export CSV"));
  open.setOption(QFileDialog::DontUseNativeDialog);
  open.show();
  QApplication::processEvents();
  EXPECT_EQ(ButtonsInTheWrongLanguage(&open), "");
  QFileDialog save(nullptr, QStringLiteral("Export Picture"));
  save.setOption(QFileDialog::DontUseNativeDialog);
  save.setAcceptMode(QFileDialog::AcceptSave);
  save.show();
  QApplication::processEvents();
  EXPECT_EQ(ButtonsInTheWrongLanguage(&save), "");

  QPrinter printer;
  QPrintDialog print(&printer);
  print.show();
  QApplication::processEvents();
  EXPECT_EQ(ButtonsInTheWrongLanguage(&print), "");
  EXPECT_FALSE(ButtonTexts(&print).isEmpty());
}

}  // namespace
}  // namespace testing_support
