// The viewer's window with a run's notes and limits, a reference run and
// the figures pane: the menu items, panes and messages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <cmath>
#include <filesystem>

#include "logformat/logformat.h"
#include "tests/support/qt_application.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "viewer/gui/main_frame.h"
#include "viewer/gui/solvanta_app.h"
#include "viewer/gui/solvanta_view.h"
#include "viewer/gui/span_threshold_dlg.h"
#include "viewer/resources/resource_ids.h"

namespace {

// Heating at 60 °C/min from 900 to 1250 °C, then a hold with a slow swing,
// a reading a second for half an hour; `lower` degrees lower.
void WriteMelt(const std::string& folder, const platform::SystemTime& start, double lower) {
  std::filesystem::create_directories(folder);
  std::string bytes = logformat::HeaderLine(start) + std::string(logformat::kLineEnd);
  for (int s = 0; s <= 1800; ++s) {
    const double t = std::min(900.0 + s, 1250.0) + 3 * std::sin(s / 37.0) - lower;
    bytes += logformat::ReadingLine(s, t) + std::string(logformat::kLineEnd);
  }
  testing_support::WriteFileBytes(folder + "/0000", bytes);
}

struct ViewRunTest : ::testing::Test {
  testing_support::ScopedTimeZone tz{"UTC0"};
  testing_support::TempDir temp;
  testing_support::ScriptedPrompts prompts;
  std::unique_ptr<CSolvantaApp> app;

  void SetUp() override {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(temp.path()));
    WriteMelt(temp.Path("melt-7"), platform::MakeSystemTime(2006, 3, 5, 14, 0, 0), 0);
    testing_support::WriteFileBytes(temp.Path("melt-7/notes"),
                                    "2006-03-05T14:03:20.000+00:00\tзагрузка шихты\n"
                                    "2006-03-05T14:12:05.500+00:00\tдверь печи открыта\n");
    testing_support::WriteFileBytes(temp.Path("melt-7/limits"), "high 1260\nlow 1000\n");
    WriteMelt(temp.Path("melt-6"), platform::MakeSystemTime(2006, 3, 4, 9, 30, 0), 15);
    app = std::make_unique<CSolvantaApp>(&prompts);
    ASSERT_TRUE(app->InitInstance({QString::fromStdString(temp.Path("melt-7"))}));
    ASSERT_FALSE(View()->Core().HasData() == false);
  }
  CMainFrame* Frame() { return app->MainFrame(); }
  CSolvantaView* View() { return app->View(); }
  void Repaint() {
    View()->ClientArea()->repaint();
    QApplication::processEvents();
  }
};

TEST_F(ViewRunTest, CompareWithDrawsTheReferenceAndItsPaneUntilClosed) {
  QAction* close = Frame()->Menu(display::ID_FILE_CLOSE_COMPARE);
  ASSERT_NE(Frame()->Menu(display::ID_FILE_COMPARE), nullptr);
  EXPECT_FALSE(close->isEnabled());
  ASSERT_TRUE(View()->CompareWith(temp.Path("melt-6"), {false, 0}));
  EXPECT_TRUE(close->isEnabled());
  View()->Core().mCursorDT = 400;
  Repaint();
  EXPECT_EQ(Frame()->ComparePaneText().toStdString(), "Журнал 1247.0   Сравнение 1232.0   Разность +15.0 °C");

  // Esc clears cursor B first, then the comparison.
  View()->Core().mCursorB = 600;
  View()->OnClearCursorB();
  EXPECT_TRUE(View()->Comparing());
  EXPECT_LT(View()->Core().mCursorB, 0);
  View()->OnClearCursorB();
  EXPECT_FALSE(View()->Comparing());
  EXPECT_FALSE(close->isEnabled());
  Repaint();
  EXPECT_EQ(Frame()->ComparePaneText(), "");

  // Aligned at a crossing the reference moves; one that never gets there is told.
  ASSERT_TRUE(View()->CompareWith(temp.Path("melt-6"), {true, 1100}));
  Repaint();
  // The reference passes 1100 °C about 14 s later into its run than the log
  // does: it is read 14 s further on, where its swing is a little higher.
  EXPECT_EQ(Frame()->ComparePaneText().toStdString(), "Журнал 1247.0   Сравнение 1232.1   Разность +15.0 °C");
  close->trigger();
  EXPECT_FALSE(View()->Comparing());
  EXPECT_FALSE(View()->CompareWith(temp.Path("melt-6"), {true, 1252}));
  ASSERT_EQ(prompts.Texts().size(), 1u);
  EXPECT_EQ(prompts.Texts()[0], std::string(display::kReferenceNeverCrossesText) + "1252 °C");
  EXPECT_FALSE(View()->CompareWith(temp.Path("nowhere"), {false, 0}));
  EXPECT_FALSE(View()->Comparing());
}

TEST_F(ViewRunTest, TheFiguresPaneFollowsTheCursorsAndTheThreshold) {
  Repaint();
  // The first five minutes, as the plot shows them.
  EXPECT_EQ(Frame()->SpanPaneText().toStdString(), "Участок: мин 900.0   макс 1202.9   средн. 1050.5");
  View()->SpanThresholdDialog().mThreshold = 1150;
  View()->Core().mCursorDT = 200;
  View()->Core().mCursorB = 300;
  Repaint();
  EXPECT_EQ(Frame()->SpanPaneText().toStdString(),
            "Участок: мин 1097.7   макс 1202.9   средн. 1151.0   выше 1150: 0:00:51.3");
}

TEST_F(ViewRunTest, NotesJumpAndAreNamedAndAFolderWithoutThemSaysSo) {
  ASSERT_TRUE(View()->JumpToNote(1));
  Repaint();
  EXPECT_TRUE(Frame()->MessageText().endsWith("   Заметка: дверь печи открыта"))
      << Frame()->MessageText().toStdString();
  EXPECT_TRUE(Frame()->MessageText().contains("Курсор: Время 0:12:05.5"))
      << Frame()->MessageText().toStdString();
  EXPECT_FALSE(View()->JumpToNote(2));

  ASSERT_TRUE(View()->OpenFolder(temp.Path("melt-6")));
  View()->OnNotes();
  ASSERT_EQ(prompts.Texts().size(), 1u);
  EXPECT_EQ(prompts.Texts()[0], display::kNoNotesText);
}

}  // namespace
