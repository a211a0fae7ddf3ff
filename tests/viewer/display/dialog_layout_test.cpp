// The viewer's dialogs at the dialog font: every text whole, no control on
// another, nothing on a group box's frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "platform/user_prompts.h"
#include "tests/support/accessible_names.h"
#include "tests/support/layout_check.h"
#include "tests/support/qt_application.h"
#include "tests/support/scoped_env_var.h"
#include "tests/support/temp_dir.h"
#include "viewer/gui/compare_dlg.h"
#include "viewer/gui/notes_dlg.h"
#include "viewer/gui/span_threshold_dlg.h"
#include "viewer/gui/about_dlg.h"
#include "viewer/gui/open_fld.h"
#include "viewer/gui/scale_dlg.h"

namespace testing_support {
namespace {

TEST(ViewerDialogLayout, EveryDialogShowsItsTextsWholeAndApart) {
  TempDir dir;
  // The drive box lists the home folder, longer than the box was drawn for.
  const std::string home = dir.Path("home/operator");
  std::filesystem::create_directories(home + "/logs/2026-12-14");
  ScopedEnvVar homeVar("HOME", home.c_str());
  CurrentDirGuard cwd;
  std::filesystem::current_path(home + "/logs");
  platform::SilentPrompts prompts;

  COpenFld open(nullptr, &prompts);
  EXPECT_EQ(ShownLayoutFaults(open), "");
  CScaleDlg scale(prompts);
  EXPECT_EQ(ShownLayoutFaults(scale), "");
  CAboutDlg about;
  EXPECT_EQ(ShownLayoutFaults(about), "");
  CCompareDlg compare(prompts);
  EXPECT_EQ(ShownLayoutFaults(compare), "");
  CSpanThresholdDlg threshold(prompts);
  EXPECT_EQ(ShownLayoutFaults(threshold), "");
  CNotesDlg notes({{1141567260000, "дверь открыта"}}, 1141567200000);
  EXPECT_EQ(ShownLayoutFaults(notes), "");
}

// What a screen reader gets: every control that Tab reaches has a name.
TEST(ViewerDialogLayout, EveryFocusableControlHasAName) {
  platform::SilentPrompts prompts;
  COpenFld open(nullptr, &prompts);
  EXPECT_EQ(NamelessFocusableControls(&open), "");
  CScaleDlg scale(prompts);
  EXPECT_EQ(NamelessFocusableControls(&scale), "");
  CAboutDlg about;
  EXPECT_EQ(NamelessFocusableControls(&about), "");
}

}  // namespace
}  // namespace testing_support
