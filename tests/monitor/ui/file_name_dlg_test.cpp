/*
 * Runs CFileNameDlg modally under a real owner widget and checks exec's result together with
 * m_fileName: OK keeps the typed name exactly, spaces included, and Cancel leaves it empty even
 * after text was entered.
 */
#include "monitor/gui/file_name_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include <string>
#include "monitor/resources/resource_ids.h"
#include "platform/qt/control_name.h"
#include "tests/support/qt_application.h"

namespace monitor {

namespace {

// Runs the dialog; act types into it and ends it.
std::pair<int, std::string> RunDialog(const std::function<void(CFileNameDlg&)>& act) {
  QWidget owner;
  CFileNameDlg dlg(&owner);
  QTimer::singleShot(0, &dlg, [&] {
    act(dlg);
    // If act left the dialog open, Cancel ends it, so exec returns instead of blocking the test.
    if (dlg.isVisible()) dlg.findChild<QPushButton*>(platform::ControlName(kCancelButton))->click();
  });
  const int result = dlg.exec();
  return {result, dlg.m_fileName};
}

}  // namespace

TEST(FileNameDlg, OkTakesTheNameAsTypedCancelTakesNothing) {
  const auto ok = RunDialog([](CFileNameDlg& dlg) {
    EXPECT_TRUE(dlg.findChild<QLineEdit*>(platform::ControlName(kFileNameEdit))->text().isEmpty());
    QTest::keyClicks(dlg.findChild<QLineEdit*>(platform::ControlName(kFileNameEdit)), " extra file ");
    QTest::keyClick(dlg.findChild<QLineEdit*>(platform::ControlName(kFileNameEdit)),
                    Qt::Key_Return);  // the default button
  });
  // Return on the edit fires the default button, and the leading and trailing spaces survive, so
  // the name is not trimmed.
  EXPECT_EQ(ok, std::make_pair(int{QDialog::Accepted}, std::string(" extra file ")));

  const auto cancelled = RunDialog([](CFileNameDlg& dlg) {
    dlg.findChild<QLineEdit*>(platform::ControlName(kFileNameEdit))->setText("ignored");
    dlg.findChild<QPushButton*>(platform::ControlName(kCancelButton))->click();
  });
  EXPECT_EQ(cancelled, std::make_pair(int{QDialog::Rejected}, std::string()));
}

}  // namespace monitor
