// The viewer in English: every window, menu, message and status text a user
// meets, with no Russian word left.
#include <gtest/gtest.h>

#include <QSettings>
#include <filesystem>

#include "tests/support/english_texts.h"
#include "tests/support/qt_application.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/shown_texts.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/data/doc_readings.h"
#include "viewer/core/display/cursor.h"
#include "viewer/core/display/plot_overlays.h"
#include "viewer/gui/about_dlg.h"
#include "viewer/gui/compare_dlg.h"
#include "viewer/gui/main_frame.h"
#include "viewer/gui/notes_dlg.h"
#include "viewer/gui/open_fld.h"
#include "viewer/gui/scale_dlg.h"
#include "viewer/gui/solvanta_app.h"
#include "viewer/gui/span_figures_text.h"
#include "viewer/gui/span_threshold_dlg.h"

namespace testing_support {
namespace {

// A check on one string, for status texts and message fields; whole windows go through
// CyrillicTexts instead.
bool Russian(const std::string& text) { return HasCyrillic(QString::fromStdString(text)); }

struct EnglishViewer : ::testing::Test {
  ScopedTimeZone tz{"UTC"};
  TempDir temp;
  ScriptedPrompts prompts;
  EnglishTexts english{"solvanta"};
  CurrentDirGuard cwd;
  std::unique_ptr<CSolvantaApp> app;

  void SetUp() override {
    // Points the user-scope settings at the temporary folder, so the test neither reads nor writes
    // the real user's settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(temp.path()));
    // Without the English texts every later check would fail for that reason alone; stopping here
    // names the cause.
    ASSERT_TRUE(english.Loaded());
    // The application shows its messages through the scripted prompts, where MessagesAreEnglish
    // reads them back.
    app = std::make_unique<CSolvantaApp>(&prompts);
  }
};

TEST_F(EnglishViewer, EveryWindowMenuAndPaneIsEnglish) {
  const std::string log = temp.Path("logs/run");
  std::filesystem::create_directories(log);
  // A header without leading zeros and two readings, enough for the application to open a main
  // window with a log.
  WriteFileBytes(log + "/0000", "5.3.2006 14:7:9\r\n0 612.7\r\n1.5 700\r\n");
  ASSERT_TRUE(app->InitInstance({QString::fromStdString(log)}));
  // An empty string means no Cyrillic text was found anywhere in the window.
  EXPECT_EQ(CyrillicTexts(app->MainFrame()), "");

  COpenFld open(nullptr, &prompts);
  open.show();
  EXPECT_EQ(CyrillicTexts(&open), "");
  CScaleDlg scale(prompts);
  scale.show();
  EXPECT_EQ(CyrillicTexts(&scale), "");
  CAboutDlg about;
  about.show();
  EXPECT_EQ(CyrillicTexts(&about), "");
  CCompareDlg compare(prompts);
  compare.show();
  EXPECT_EQ(CyrillicTexts(&compare), "");
  CSpanThresholdDlg threshold(prompts);
  threshold.show();
  EXPECT_EQ(CyrillicTexts(&threshold), "");
  // The note's own text is English so that only the dialog's texts can fail; its time is 60000
  // after the second argument.
  CNotesDlg notes({{1141567260000, "door open"}}, 1141567200000);
  notes.show();
  EXPECT_EQ(CyrillicTexts(&notes), "");
}

TEST_F(EnglishViewer, StatusTextsAreEnglish) {
  analysis::SpanFigures figures;
  figures.readings = 3;
  figures.threshold = 650.0;
  // Includes an empty SpanFigures, so the text for no figures is checked as well as the filled
  // one.
  for (const std::string& text :
       {display::StartText("5.3.2006 14:7:9"), display::CursorText(12.5, 650.0), display::CursorGapText(12.5),
        display::CompareText(650.0, 640.0), display::SpanFiguresText(figures),
        display::SpanFiguresText(analysis::SpanFigures{})}) {
    EXPECT_FALSE(Russian(text)) << text;
  }
}

TEST_F(EnglishViewer, MessagesAreEnglish) {
  const std::string log = temp.Path("logs/bad");
  std::filesystem::create_directories(log);
  WriteFileBytes(log + "/0000", "05.03.2006 14:07:09\r\n0 612.7\r\n");  // leading zeros: a bad header
  // The result is ignored; only the messages the failed load shows matter here.
  app->InitInstance({QString::fromStdString(log)});
  // Without at least one message the loop below would pass without checking anything.
  ASSERT_FALSE(prompts.All().empty());
  for (const auto& shown : prompts.All()) {
    EXPECT_FALSE(Russian(shown.text) || Russian(shown.caption)) << shown.caption << ": " << shown.text;
  }
}

}  // namespace
}  // namespace testing_support
