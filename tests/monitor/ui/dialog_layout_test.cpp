// The monitor's dialogs at the dialog font: every text whole, no control on
// another, nothing on a group box's frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <initializer_list>

#include "monitor/gui/about_dlg.h"
#include "monitor/gui/choose_fld.h"
#include "monitor/gui/file_name_dlg.h"
#include "monitor/gui/quorrel_dlg.h"
#include "monitor/gui/settings_dlg.h"
#include "monitor/resources/resource_ids.h"
#include "platform/qt/control_name.h"
#include "platform/qt/qt_prompts.h"
#include "tests/support/accessible_names.h"
#include "tests/support/layout_check.h"
#include "tests/support/mnemonics.h"
#include "tests/support/qt_application.h"
#include "tests/support/scoped_env_var.h"
#include "tests/support/temp_dir.h"

namespace testing_support {
namespace {

TEST(MonitorDialogLayout, EveryDialogShowsItsTextsWholeAndApart) {
  TempDir dir;
  // The drive box lists the home folder, longer than the box was drawn for.
  const std::string home = dir.Path("home/operator");
  std::filesystem::create_directories(home + "/logs");
  ScopedEnvVar homeVar("HOME", home.c_str());
  ScopedEnvVar config("XDG_CONFIG_HOME", dir.Path("config").c_str());
  CurrentDirGuard cwd;
  std::filesystem::current_path(home + "/logs");
  platform::SilentPrompts prompts;

  monitor::CQuorrelDlg main(prompts);
  // The raised "o" and the "C" beside it make the degree sign together.
  EXPECT_EQ(ShownLayoutFaults(main, {{"QLabel 'o'", "QLabel 'C'"}}), "");
  monitor::CSettingsDlg settings(prompts);
  EXPECT_EQ(ShownLayoutFaults(settings), "");
  monitor::CChooseFld chooser(prompts);
  EXPECT_EQ(ShownLayoutFaults(chooser), "");
  monitor::CFileNameDlg fileName(nullptr);
  EXPECT_EQ(ShownLayoutFaults(fileName), "");
  monitor::CAboutDlg about;
  EXPECT_EQ(ShownLayoutFaults(about), "");
}

// What a screen reader gets: every control that Tab reaches has a name.
TEST(MonitorDialogLayout, EveryFocusableControlHasAName) {
  TempDir dir;
  ScopedEnvVar config("XDG_CONFIG_HOME", dir.Path("config").c_str());
  platform::SilentPrompts prompts;
  monitor::CQuorrelDlg main(prompts);
  EXPECT_EQ(NamelessFocusableControls(&main), "");
  monitor::CSettingsDlg settings(prompts);
  EXPECT_EQ(NamelessFocusableControls(&settings), "");
  monitor::CChooseFld chooser(prompts);
  EXPECT_EQ(NamelessFocusableControls(&chooser), "");
  monitor::CFileNameDlg fileName(nullptr);
  EXPECT_EQ(NamelessFocusableControls(&fileName), "");
  monitor::CAboutDlg about;
  EXPECT_EQ(NamelessFocusableControls(&about), "");
}

// Alt+letter reaches the main dialog's buttons that have words, each its own
// letter within its dialog; a screen reader hears the words without the '&'.
TEST(MonitorDialogLayout, ButtonsHaveDistinctMnemonicsAndNamesWithoutAmpersand) {
  TempDir dir;
  ScopedEnvVar config("XDG_CONFIG_HOME", dir.Path("config").c_str());
  platform::SilentPrompts prompts;
  monitor::CQuorrelDlg main(prompts);
  monitor::CSettingsDlg settings(prompts);
  monitor::CChooseFld chooser(prompts);
  monitor::CFileNameDlg fileName(nullptr);
  monitor::CAboutDlg about;
  for (QWidget* dialog : std::initializer_list<QWidget*>{&main, &settings, &chooser, &fileName, &about}) {
    SCOPED_TRACE(dialog->windowTitle().toStdString());
    EXPECT_EQ(MnemonicClashes(dialog), "");
    EXPECT_EQ(NamesWithAmpersand(dialog), "");
  }
  // Cancel ends the program, so only Esc does that; the "?" has no letter.
  for (const int id : {monitor::kChooseFolderButton, monitor::kShowGraphButton, monitor::kStartButton,
                       monitor::kStopButton, monitor::kSettingsButton}) {
    auto* button = main.findChild<QAbstractButton*>(platform::ControlName(id));
    ASSERT_NE(button, nullptr) << id;
    EXPECT_FALSE(MnemonicOf(button->text()).isNull()) << button->text().toStdString();
  }
  auto* refresh = settings.findChild<QAbstractButton*>("deviceRefresh");
  ASSERT_NE(refresh, nullptr);
  EXPECT_FALSE(MnemonicOf(refresh->text()).isNull()) << refresh->text().toStdString();
}

TEST(MonitorDialogLayout, MessageBoxesAreWideEnoughForTheirCaption) {
  for (const char* caption : {"Ошибка чтения данных", "Предупреждение", "Ошибка"}) {
    auto box =
        platform::QtPrompts::MakeBox("OK", caption, platform::MessageIcon::Error, QMessageBox::Ok, nullptr);
    box->show();
    QApplication::processEvents();
    EXPECT_GE(box->width(), platform::QtPrompts::CaptionRoom(QString::fromUtf8(caption))) << caption;
  }
}

}  // namespace
}  // namespace testing_support
