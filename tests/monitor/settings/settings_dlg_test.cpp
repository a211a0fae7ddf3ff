#include "monitor/settings/settings_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "platform/user_prompts.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_prompts.h"

using testing_support::ScriptedPrompts;

namespace {

class SettingsDlgTest : public ::testing::Test {
 protected:
  ScriptedPrompts prompts;
  CSettingsDlg dlg{prompts};

  template <typename T>
  T* Control(const char* id) {
    T* control = dlg.findChild<T*>(QString::fromLatin1(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
  }
  QComboBox* Speed() { return Control<QComboBox>("id1007"); }
  QLineEdit* Interval() { return Control<QLineEdit>("id1028"); }
  QRadioButton* Com1() { return Control<QRadioButton>("id1011"); }
  QRadioButton* Com2() { return Control<QRadioButton>("id1012"); }
  void ClickOk() { Control<QPushButton>("id1")->click(); }
  void ClickCancel() { Control<QPushButton>("id2")->click(); }

  // Shows the dialog as the settings button does and lets act work in it.
  int Run(const std::function<void()>& act) {
    QTimer::singleShot(0, &dlg, [&] {
      act();
      if (dlg.isVisible()) ClickCancel();  // never leave a test waiting
    });
    return dlg.exec();
  }
};

}  // namespace

TEST_F(SettingsDlgTest, ShowsTheSettingsItHolds) {
  dlg.m_baudRate = 19200;
  dlg.m_portNumber = 2;
  dlg.m_timeBetweenSaving = 300;
  Run([&] {
    EXPECT_EQ(Speed()->currentText(), "19200");
    EXPECT_TRUE(Com2()->isChecked());
    EXPECT_EQ(Interval()->text(), "300");
    QStringList entries;
    for (int i = 0; i < Speed()->count(); ++i) entries << Speed()->itemText(i);
    EXPECT_EQ(entries.join(' '), "300 600 1200 1800 2400 4800 7200 9600 14400 19200 38400 57600 115200");
    EXPECT_FALSE(Control<QComboBox>("id1022")->isVisible());
    EXPECT_FALSE(Control<QComboBox>("id1023")->isVisible());
    EXPECT_EQ(dlg.windowTitle(), "Настройки");
  });
}

TEST_F(SettingsDlgTest, SpeedTextsOnOk) {
  struct Case {
    const char* typed;
    int baud;
    int port;  // COM2 is checked each time: taken only for a plain number
    bool reported;
  } cases[] = {
      {"9600 ", 9600, 2, false}, {"9600\t", 9600, 2, false}, {"57600", 57600, 2, false},
      {"09600", 9600, 1, true},  {"+9600", 9600, 1, true},   {"abc", 0, 1, true},
      {" 9600", 9600, 1, true},  {"", 0, 1, true},           {"99999999999", 2147483647, 1, true},
  };
  for (const Case& c : cases) {
    dlg.m_baudRate = 9600;
    dlg.m_portNumber = 1;
    prompts.Clear();
    const int result = Run([&] {
      Speed()->setEditText(QString::fromUtf8(c.typed));
      Com2()->setChecked(true);
      Interval()->setText("120");
      ClickOk();
    });
    EXPECT_EQ(result, QDialog::Accepted) << c.typed;
    EXPECT_EQ(dlg.m_baudRate, c.baud) << c.typed;
    EXPECT_EQ(dlg.m_portNumber, c.port) << c.typed;
    EXPECT_EQ(dlg.m_timeBetweenSaving, 120) << c.typed;
    if (c.reported) {
      ASSERT_EQ(prompts.All().size(), 1u) << c.typed;
      EXPECT_EQ(prompts.All()[0].text, "Неизвестная ошибка");
      EXPECT_EQ(prompts.All()[0].caption, "Ошибка");
      EXPECT_EQ(prompts.All()[0].icon, platform::MessageIcon::Error);
    } else {
      EXPECT_TRUE(prompts.All().empty()) << c.typed;
    }
  }
}

TEST_F(SettingsDlgTest, OutOfRangeSpeedIsUsedUntilTheNextShowing) {
  for (const char* speed : {"300", "200000"}) {
    dlg.m_baudRate = 9600;
    Run([&] {
      Speed()->setEditText(speed);
      ClickOk();
    });
    EXPECT_EQ(dlg.m_baudRate, atoi(speed)) << speed;
    // Showing corrects it, even when the dialog is then cancelled.
    const int result = Run([&] {
      EXPECT_EQ(Speed()->currentText(), "9600");
      ClickCancel();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(dlg.m_baudRate, 9600) << speed;
  }
  // 300 picked from the list is taken as well.
  Run([&] {
    Speed()->setCurrentIndex(0);
    ClickOk();
  });
  EXPECT_EQ(dlg.m_baudRate, 300);
  EXPECT_TRUE(prompts.All().empty());
}

TEST_F(SettingsDlgTest, PortChoiceIsKeptAndAStrangePortShowsAsCom1) {
  dlg.m_portNumber = 1;
  Run([&] {
    Com2()->setChecked(true);
    ClickOk();
  });
  EXPECT_EQ(dlg.m_portNumber, 2);
  Run([&] { EXPECT_TRUE(Com2()->isChecked()); });

  dlg.m_portNumber = 7;
  Run([&] {
    EXPECT_TRUE(Com1()->isChecked());
    EXPECT_FALSE(Com2()->isChecked());
  });
  EXPECT_EQ(dlg.m_portNumber, 1);
}

TEST_F(SettingsDlgTest, EmptiedIntervalKeepsTheDialogOpen) {
  dlg.m_timeBetweenSaving = 300;
  const int result = Run([&] {
    Interval()->clear();
    Com2()->setChecked(true);
    ClickOk();
    EXPECT_TRUE(dlg.isVisible());
  });
  EXPECT_EQ(result, QDialog::Rejected);  // closed by Cancel in the end
  EXPECT_EQ(prompts.Texts(),
            (std::vector<std::string>{platform::kEnterIntegerText, platform::kEnterIntegerText}));
  EXPECT_EQ(dlg.m_timeBetweenSaving, 300);
  EXPECT_EQ(dlg.m_portNumber, 2);  // the speed was fine, so the port was taken
}

TEST_F(SettingsDlgTest, IntervalAcceptsDigitsOnly) {
  Run([&] {
    Interval()->clear();
    QTest::keyClicks(Interval(), "-12a5");
    EXPECT_EQ(Interval()->text(), "125");
  });
}
