/*
 * Tests for CSettingsDlg that open it modally on a settings value through Edit and act on its
 * controls by object name. ScriptedPrompts records every message box instead of showing it, so a
 * test can check each box's text, caption and icon. Run queues the test's actions to run once the
 * modal loop is going, and clicks Cancel afterwards if the dialog is still open, so Edit always
 * returns. DeviceListTest points the dialog at a temporary device folder of pseudo-terminal links,
 * which lets the device list be checked without real serial adapters.
 */
#include "monitor/gui/settings_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>

#include "monitor/core/settings/connection_settings.h"
#include "platform/qt/control_name.h"
#include "platform/user_prompts.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pty.h"

namespace monitor {

using testing_support::ScriptedPrompts;
using testing_support::TempDir;
using testing_support::TestPty;

namespace {

class SettingsDlgTest : public ::testing::Test {
 protected:
  ScriptedPrompts prompts;
  // Declared after prompts, so prompts is built first and destroyed last.
  CSettingsDlg dlg{prompts};
  // The settings the dialog edits a copy of.
  settings::MonitorSettings value;

  // A missing control records a failure naming it and returns null.
  template <typename T>
  T* Control(const QString& name) {
    T* control = dlg.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
  }
  template <typename T>
  T* Control(int id) {
    // Controls with a numeric id are found under the object name that platform::ControlName gives
    // that id.
    return Control<T>(platform::ControlName(id));
  }
  QComboBox* Speed() { return Control<QComboBox>(kBaudRateCombo); }
  QLineEdit* Interval() { return Control<QLineEdit>(kIntervalEdit); }
  QRadioButton* Com1() { return Control<QRadioButton>(kCom1Radio); }
  QRadioButton* Com2() { return Control<QRadioButton>(kCom2Radio); }
  QComboBox* Device() { return Control<QComboBox>(QStringLiteral("devicePath")); }
  QStringList DeviceList() {
    QStringList items;
    for (int i = 0; i < Device()->count(); ++i) items << Device()->itemText(i);
    return items;
  }
  void ClickOk() { Control<QPushButton>(kOkButton)->click(); }
  void ClickCancel() { Control<QPushButton>(kCancelButton)->click(); }

  // Shows the dialog on value as the settings button does and lets act work in it.
  int Run(const std::function<void()>& act) {
    // Posted with zero delay, act runs inside the modal loop Edit starts; capturing by reference
    // holds because Edit returns only once the dialog is closed.
    QTimer::singleShot(0, &dlg, [&] {
      act();
      // Without this, a test whose Ok was refused would leave Edit waiting.
      if (dlg.isVisible()) ClickCancel();  // never leave a test waiting
    });
    return dlg.Edit(value);
  }
};

}  // namespace

TEST_F(SettingsDlgTest, ShowsTheSettingsItHolds) {
  value.baudRate = 19200;
  value.portNumber = 2;
  value.timeBetweenSaving = 300;
  Run([&] {
    EXPECT_EQ(Speed()->currentText(), "19200");
    EXPECT_TRUE(Com2()->isChecked());
    EXPECT_EQ(Interval()->text(), "300");
    QStringList entries;
    for (int i = 0; i < Speed()->count(); ++i) entries << Speed()->itemText(i);
    // The speed combo offers this fixed list whatever speed is held.
    EXPECT_EQ(entries.join(' '), "300 600 1200 1800 2400 4800 7200 9600 14400 19200 38400 57600 115200");
    EXPECT_FALSE(Control<QComboBox>(kDataBitsCombo)->isVisible());
    EXPECT_FALSE(Control<QComboBox>(kParityCombo)->isVisible());
    EXPECT_EQ(dlg.windowTitle(), "Настройки");
  });
}

// A speed that is not a plain number, or that the serial line does not take,
// keeps the dialog open with its message; nothing it holds changes.
TEST_F(SettingsDlgTest, SpeedTextsOnOk) {
  struct Case {
    const char* typed;
    // A case whose baud is 0 expects Ok to be refused.
    int baud;  // 0: refused
  } cases[] = {
      {"9600 ", 9600}, {"9600\t", 9600}, {"57600", 57600},   {"7200", 7200}, {"14400", 14400},
      {"09600", 0},    {"+9600", 0},     {"abc", 0},         {" 9600", 0},   {"", 0},
      {"0", 0},        {"-9600", 0},     {"99999999999", 0}, {"4000001", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    value.baudRate = 19200;
    value.portNumber = 1;
    value.timeBetweenSaving = 300;
    // Cleared for each case, so that a refused case's single prompt is counted on its own.
    prompts.Clear();
    bool stayedOpen = false;
    const int result = Run([&] {
      Speed()->setEditText(QString::fromUtf8(c.typed));
      Com2()->setChecked(true);
      Interval()->setText("120");
      ClickOk();
      // Read right after Ok and before Run's own Cancel, so it tells whether Ok closed the dialog.
      stayedOpen = dlg.isVisible();
    });
    if (c.baud != 0) {
      EXPECT_EQ(result, QDialog::Accepted);
      EXPECT_EQ(value.baudRate, c.baud);
      EXPECT_EQ(value.portNumber, 2);
      EXPECT_EQ(value.timeBetweenSaving, 120);
      EXPECT_TRUE(prompts.All().empty());
    } else {
      EXPECT_TRUE(stayedOpen);
      // A refused Ok still ends as Rejected, because Run's Cancel closes the dialog.
      EXPECT_EQ(result, QDialog::Rejected);  // closed by Cancel in the end
      EXPECT_EQ(value.baudRate, 19200);
      EXPECT_EQ(value.portNumber, 1);
      EXPECT_EQ(value.timeBetweenSaving, 300);
      ASSERT_EQ(prompts.All().size(), 1u);
      EXPECT_EQ(prompts.All()[0].text, settings::kBadSpeedText);
      EXPECT_EQ(prompts.All()[0].caption, "Ошибка");
      EXPECT_EQ(prompts.All()[0].icon, platform::MessageIcon::Error);
    }
  }
}

TEST_F(SettingsDlgTest, IntervalBelowOneSecondKeepsTheDialogOpen) {
  value.timeBetweenSaving = 300;
  bool stayedOpen = false;
  Run([&] {
    Interval()->setText("0");
    ClickOk();
    stayedOpen = dlg.isVisible();
  });
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(value.timeBetweenSaving, 300);
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{settings::kShortIntervalText});

  prompts.Clear();
  EXPECT_EQ(Run([&] {
              Interval()->setText("1");
              ClickOk();
            }),
            QDialog::Accepted);
  EXPECT_EQ(value.timeBetweenSaving, 1);
  EXPECT_TRUE(prompts.All().empty());
}

TEST_F(SettingsDlgTest, OutOfRangeSpeedIsUsedUntilTheNextShowing) {
  for (const char* speed : {"300", "200000"}) {
    value.baudRate = 9600;
    Run([&] {
      Speed()->setEditText(speed);
      ClickOk();
    });
    // Speeds outside the shown range are taken as typed and used as they are.
    EXPECT_EQ(value.baudRate, atoi(speed)) << speed;
    // Showing corrects it, even when the dialog is then cancelled.
    const int result = Run([&] {
      EXPECT_EQ(Speed()->currentText(), "9600");
      ClickCancel();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // The correction on showing is written back into value even though Cancel was clicked.
    EXPECT_EQ(value.baudRate, 9600) << speed;
  }
  // 300 picked from the list is taken as well.
  Run([&] {
    // Index 0 is "300", the first entry of the list.
    Speed()->setCurrentIndex(0);
    ClickOk();
  });
  EXPECT_EQ(value.baudRate, 300);
  EXPECT_TRUE(prompts.All().empty());
}

TEST_F(SettingsDlgTest, PortChoiceIsKeptAndAStrangePortShowsAsCom1) {
  value.portNumber = 1;
  Run([&] {
    Com2()->setChecked(true);
    ClickOk();
  });
  EXPECT_EQ(value.portNumber, 2);
  Run([&] { EXPECT_TRUE(Com2()->isChecked()); });

  value.portNumber = 7;
  Run([&] {
    EXPECT_TRUE(Com1()->isChecked());
    EXPECT_FALSE(Com2()->isChecked());
  });
  // As with the speed, the port corrected on showing stays in value although the dialog was
  // cancelled.
  EXPECT_EQ(value.portNumber, 1);
}

// A /dev of pseudo-terminals behind the names real adapters get.
class DeviceListTest : public SettingsDlgTest {
 protected:
  TempDir dev;
  TestPty adapterA, adapterB, uart, later;
  std::string Dev(const std::string& name) { return dev.Path(name); }
  void Link(const std::string& name, const TestPty& to) {
    testing_support::PointLink(Dev(name), to.SlavePath());
  }
  void SetUp() override {
    std::filesystem::create_directories(Dev("serial/by-id"));
    Link("serial/by-id/usb-Prolific_PL2303-if00-port0", adapterB);
    Link("serial/by-id/usb-FTDI_FT232R_A1-if00-port0", adapterA);
    // The link is replaced by one pointing at a missing file, so a dangling by-id name must be
    // left out of the list.
    Link("serial/by-id/usb-Gone-if00-port0", adapterA);
    std::filesystem::remove(Dev("serial/by-id/usb-Gone-if00-port0"));
    ::symlink(Dev("nothing").c_str(), Dev("serial/by-id/usb-Gone-if00-port0").c_str());
    Link("ttyUSB10", adapterB);
    Link("ttyUSB2", adapterA);
    Link("ttyS1", uart);
    // A plain file with no port behind it, which must not be listed either.
    testing_support::WriteFileBytes(Dev("ttyS0"), "");  // a node with no port behind it
    // Set before any Run, so the dialog scans the temporary folder rather than /dev.
    dlg.SetDeviceRoot(dev.path());
  }
};

TEST_F(DeviceListTest, ListsAdaptersByNameThenByNumberAndRefreshFindsNewOnes) {
  const QString byId = QString::fromStdString(Dev("serial/by-id/"));
  Run([&] {
    // By-id names come first in name order, then ttyUSB in number order (2 before 10), then ttyS;
    // the dangling link and ttyS0 are absent.
    EXPECT_EQ(DeviceList(),
              (QStringList{byId + "usb-FTDI_FT232R_A1-if00-port0", byId + "usb-Prolific_PL2303-if00-port0",
                           QString::fromStdString(Dev("ttyUSB2")), QString::fromStdString(Dev("ttyUSB10")),
                           QString::fromStdString(Dev("ttyS1"))}));
    EXPECT_EQ(Device()->currentText(), "");  // no choice yet: the default device
    // Plugged in while the dialog is open; what the user typed stays.
    Link("ttyACM0", later);
    Device()->setEditText("/dev/typed");
    EXPECT_FALSE(DeviceList().contains(QString::fromStdString(Dev("ttyACM0"))));
    Control<QPushButton>(QStringLiteral("deviceRefresh"))->click();
    // Index 4 puts ttyACM0 after ttyUSB10 and before ttyS1, which moves to index 5.
    EXPECT_EQ(DeviceList().indexOf(QString::fromStdString(Dev("ttyACM0"))), 4);
    EXPECT_EQ(Device()->currentText(), "/dev/typed");
  });
}

TEST_F(DeviceListTest, ChoiceIsKeptPerPortAndOnlyByOk) {
  value.portNumber = 1;
  value.devicePaths = {"/dev/ttyUSB0", ""};
  Run([&] {
    EXPECT_EQ(Device()->currentText(), "/dev/ttyUSB0");
    // Index 2 is ttyUSB2 in the list order checked above.
    Device()->setCurrentIndex(2);  // ttyUSB2 from the list for port 1
    Com2()->setChecked(true);
    // Switching the port radio swaps the combo to that port's own choice, here still empty for
    // port 2.
    EXPECT_EQ(Device()->currentText(), "");
    Device()->setEditText("  /tmp/typed-path ");  // a typed path for port 2
    Com1()->setChecked(true);
    EXPECT_EQ(Device()->currentText().toStdString(), Dev("ttyUSB2"));
    Com2()->setChecked(true);
    ClickOk();
  });
  EXPECT_EQ(value.portNumber, 2);
  // On Ok, each port's choice is stored, and the typed path loses its surrounding blanks.
  EXPECT_EQ(value.devicePaths, (std::array<std::string, 2>{Dev("ttyUSB2"), "/tmp/typed-path"}));

  Run([&] {
    EXPECT_EQ(Device()->currentText(), "/tmp/typed-path");
    Device()->setEditText("/dev/other");
    ClickCancel();
  });
  EXPECT_EQ(value.devicePaths[1], "/tmp/typed-path");
  // A refused speed keeps the dialog open and takes no device either.
  Run([&] {
    Speed()->setEditText("abc");
    Device()->setEditText("/dev/other");
    ClickOk();
    EXPECT_TRUE(dlg.isVisible());
  });
  EXPECT_EQ(value.devicePaths[1], "/tmp/typed-path");
}

TEST_F(SettingsDlgTest, EmptiedIntervalKeepsTheDialogOpen) {
  value.timeBetweenSaving = 300;
  const int result = Run([&] {
    Interval()->clear();
    Com2()->setChecked(true);
    ClickOk();
    EXPECT_TRUE(dlg.isVisible());
  });
  EXPECT_EQ(result, QDialog::Rejected);  // closed by Cancel in the end
  // The emptied interval shows the integer prompt twice before the dialog is finally cancelled.
  EXPECT_EQ(prompts.Texts(),
            (std::vector<std::string>{platform::kEnterIntegerText, platform::kEnterIntegerText}));
  EXPECT_EQ(value.timeBetweenSaving, 300);
  EXPECT_EQ(value.portNumber, 1);  // Cancel takes nothing of the copy
}

TEST_F(SettingsDlgTest, IntervalAcceptsDigitsOnly) {
  Run([&] {
    Interval()->clear();
    // The field takes digits only, so "-12a5" is typed as "125".
    QTest::keyClicks(Interval(), "-12a5");
    EXPECT_EQ(Interval()->text(), "125");
  });
}

}  // namespace monitor
