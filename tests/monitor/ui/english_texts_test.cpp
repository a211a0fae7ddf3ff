// The monitor in English: every window, menu, message and question a user
// meets, with no Russian word left.
#include <gtest/gtest.h>

#include <QPainter>
#include <filesystem>

#include "monitor/core/session/session_status.h"
#include "monitor/core/windows/graph_picture.h"
#include "monitor/gui/about_dlg.h"
#include "monitor/gui/choose_fld.h"
#include "monitor/gui/file_name_dlg.h"
#include "monitor/gui/settings_dlg.h"
#include "tests/monitor/ui/monitor_fixture.h"
#include "tests/support/english_texts.h"
#include "tests/support/shown_texts.h"

namespace testing_support {
namespace {

// english is a member, so it is set up after the MonitorFixture base, and each test checks that it
// loaded before looking at any text.
class EnglishMonitor : public MonitorFixture {
 protected:
  EnglishTexts english{"quorrel"};

  // Lists each prompt whose text or caption has Cyrillic as one caption: text line; an empty
  // result means no prompt had any.
  std::string RussianInPrompts() const {
    std::string found;
    for (const auto& shown : prompts.All()) {
      if (HasCyrillic(QString::fromStdString(shown.text)) ||
          HasCyrillic(QString::fromStdString(shown.caption))) {
        found += shown.caption + ": " + shown.text + "\n";
      }
    }
    return found;
  }
};

TEST_F(EnglishMonitor, EveryWindowAndMenuIsEnglish) {
  ASSERT_TRUE(english.Loaded());
  OpenDialog();
  EXPECT_EQ(CyrillicTexts(dlg.get()), "");
  EXPECT_EQ(CyrillicTexts(&dlg->m_graphWnd), "");
  monitor::CSettingsDlg settings(prompts);
  settings.show();
  EXPECT_EQ(CyrillicTexts(&settings), "");
  monitor::CChooseFld chooser(prompts);
  chooser.show();
  EXPECT_EQ(CyrillicTexts(&chooser), "");
  monitor::CFileNameDlg fileName(nullptr);
  fileName.show();
  EXPECT_EQ(CyrillicTexts(&fileName), "");
  monitor::CAboutDlg about;
  about.show();
  EXPECT_EQ(CyrillicTexts(&about), "");
}

TEST_F(EnglishMonitor, TheLiveGraphAndTheStatusLinesAreEnglish) {
  ASSERT_TRUE(english.Loaded());
  monitor::ReadingBuffer buffer;
  platform::SystemTime now{2026, 12, 4, 17, 12, 0, 0, 0};
  // Thirty readings one second apart, at seconds 0 to 29 with values 900 to 929; now then moves to
  // second 30, just past the last reading.
  for (int i = 0; i < 30; ++i) {
    platform::SystemTime t = now;
    t.wSecond = static_cast<uint16_t>(i);
    buffer.PushBack(Reading{t, 900.0 + i});
  }
  now.wSecond = 30;
  monitor::graph::GraphView view;
  // The limits 800 and 1500 lie on either side of every value, and the cursor is set to 10
  // seconds.
  view.cursorSec = 10;
  view.limits.high = 1500.0;
  view.limits.low = 800.0;
  const monitor::graph::GraphPicture p =
      monitor::graph::ComposeGraph(640, 480, view, monitor::graph::SampleCurve(buffer, now, view, 640, 480));
  std::string russian;
  for (const auto& text : p.texts) {
    if (HasCyrillic(text.text)) russian += text.text.toStdString() + "\n";
  }
  for (const auto& limit : p.limits) {
    if (HasCyrillic(limit.label)) russian += limit.label.toStdString() + "\n";
  }
  EXPECT_EQ(russian, "");
  EXPECT_GE(p.texts.size(), 26u);  // the scales, the two titles and both temperatures
  // One label for each of the two limits, high and low.
  EXPECT_EQ(p.limits.size(), 2u);

  const platform::SystemTime last{2026, 12, 4, 17, 12, 5, 0, 0};
  // Four status lines: a port that does not answer, a stopped port with no last time, a recording
  // whose last save failed, and an idle session after a good save.
  for (const std::string& line :
       {monitor::DeviceLineText(monitor::DeviceWatch::State::NotAnswering, "/dev/ttyS0", last),
        monitor::DeviceLineText(monitor::DeviceWatch::State::Stopped, "/dev/ttyS0", std::nullopt),
        monitor::SessionLineText({.recording = true,
        .folder = "/data/logs",
        .elapsedSeconds = 125,
        .readingsSaved = 3000,
        .lastSave = last,
        .lastSaveOk = false,
        .lastSaveError = "disk full"}),
        monitor::SessionLineText({.recording = false,
        .folder = "/data/logs",
        .lastSave = last,
        .lastSaveOk = true,
        .lastSaveError = ""})}) {
    EXPECT_FALSE(line.empty());
    EXPECT_FALSE(HasCyrillic(QString::fromStdString(line))) << line;
  }
}

TEST_F(EnglishMonitor, MessagesAndQuestionsAreEnglish) {
  ASSERT_TRUE(english.Loaded());
  // The port variable names a path in the temporary folder that is never created, so it cannot be
  // opened.
  ScopedEnvVar port("QUORREL_COM1", dir.Path("no-such-port").c_str());
  OpenDialog();
  // A folder that is not there yet, and a port that cannot be opened.
  SetText(1003, dir.Path("logs/new"));
  // OK with a missing folder and this port is expected to raise prompts.
  Click(1);
  // At least one prompt must have appeared, or an empty RussianInPrompts would prove nothing.
  ASSERT_FALSE(prompts.All().empty());
  EXPECT_EQ(RussianInPrompts(), "");
}

}  // namespace
}  // namespace testing_support
