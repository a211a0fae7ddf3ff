// The main dialog's graph window, folder chooser and about box, through the
// real dialog and its real controls.
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <chrono>
#include <filesystem>

#include "monitor/core/settings/settings_store.h"
#include "monitor/gui/about_dlg.h"
#include "platform/dir_listing.h"
#include "platform/local_clock.h"
#include "tests/monitor/ui/chooser_driver.h"
#include "tests/monitor/ui/monitor_fixture.h"

namespace testing_support {
namespace {

class DialogWindowsTest : public MonitorFixture {
 protected:
  DialogWindowsTest() {
    std::filesystem::create_directories(Log() + "/061214A0");
    std::filesystem::create_directories(Log() + "/other");
    std::filesystem::create_directories(dir.Path("home"));
  }
  std::string Log() const { return dir.Path("log"); }
  std::string SavedPath() { return Registry().Query("SavingPath")->text; }

  // Runs the folder button; `act` handles the chooser while it is open.
  void ChooseFolder(const std::string& typed, std::function<void(monitor::CChooseFld&)> act) {
    SetText(1003, typed);
    bool found = false;
    WhenChooserOpens(std::move(act), &found);
    Click(1002);
    EXPECT_TRUE(found) << "no chooser";
  }
  static std::string Label(monitor::CChooseFld& c, int id) {
    return c.findChild<QLabel*>(QStringLiteral("id%1").arg(id))->text().toStdString();
  }
  static std::string Edit(monitor::CChooseFld& c, int id) {
    return c.findChild<QLineEdit*>(QStringLiteral("id%1").arg(id))->text().toStdString();
  }
  static void Enter(monitor::CChooseFld& c, const char* entry) {
    auto* list = c.findChild<QListWidget*>(QStringLiteral("id1014"));
    c.OnEnterFolder(list->findItems(QString::fromUtf8(entry), Qt::MatchExactly).value(0));
  }

  ScopedEnvVar home{"HOME", dir.Path("home")};
  platform::ManualClock clock{platform::MakeSystemTime(2006, 12, 14, 10, 0, 0)};
  platform::ScopedClock scopedClock{clock};
};

// The range is checked at every press: bounds given the wrong way round are
// swapped, equal ones are refused with a warning and leave the graph as it was.
TEST_F(DialogWindowsTest, ShowButtonOpensTheGraphWithTheCheckedRange) {
  OpenDialog();
  EXPECT_FALSE(dlg->m_graphWnd.isVisible());
  EXPECT_FALSE(dlg->windowIcon().isNull());

  struct Case {
    const char* what;
    bool shownBefore;
    const char* from;
    const char* to;
    int minT;  // 0: refused
    int maxT;
  };
  const Case cases[] = {
      {"swapped bounds", false, "4500", "500", 500, 4500},
      {"ordered bounds", false, "500", "1500", 500, 1500},
      {"equal bounds, graph shown", true, "1000", "1000", 0, 0},
      {"equal bounds, graph hidden", false, "1000", "1000", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Closing the graph hides it and clears the flag.
    if (c.shownBefore && !dlg->m_graphWnd.isVisible()) Click(1006);
    if (!c.shownBefore) dlg->m_graphWnd.close();
    ASSERT_EQ(dlg->m_graphWnd.isVisible(), c.shownBefore);
    ASSERT_EQ(dlg->m_session.m_graphShown, c.shownBefore);
    prompts.Clear();

    SetText(1024, c.from);
    SetText(1025, c.to);
    Click(1006);
    if (c.minT == 0) {
      ASSERT_EQ(prompts.All().size(), 1u);
      EXPECT_EQ(prompts.All()[0].text, "Значение \"От\" не должно быть равным \"До\"!");
      EXPECT_EQ(prompts.All()[0].caption, "");
      EXPECT_EQ(prompts.All()[0].icon, platform::MessageIcon::Warning);
      EXPECT_EQ(dlg->m_graphWnd.isVisible(), c.shownBefore);
      EXPECT_EQ(dlg->m_session.m_graphShown, c.shownBefore);
    } else {
      EXPECT_TRUE(prompts.All().empty());
      EXPECT_EQ(Text(1024), std::to_string(c.minT));
      EXPECT_EQ(Text(1025), std::to_string(c.maxT));
      EXPECT_EQ(dlg->m_session.m_settings.minT, c.minT);
      EXPECT_EQ(dlg->m_session.m_settings.maxT, c.maxT);
      EXPECT_TRUE(dlg->m_graphWnd.isVisible());
      EXPECT_TRUE(dlg->m_session.m_graphShown);
    }
  }
}

// Counts the graph window's paints.
class PaintCounter final : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST_F(DialogWindowsTest, ShownGraphRepaintsEverySecondWhileReadingsArrive) {
  platform::SetClock(nullptr);  // readings stamped by the real clock, as pyrosim logs them
  RunPyrosim({"--rate", "20"});
  OpenDialog();
  SetText(1003, Log());
  SetText(1024, "500");
  SetText(1025, "1500");
  Click(1);
  ASSERT_TRUE(dlg->m_session.m_recording);
  Click(1006);
  ASSERT_TRUE(dlg->m_graphWnd.isVisible());

  PaintCounter counter;
  dlg->m_graphWnd.installEventFilter(&counter);
  const auto painting = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitFor([&] { return counter.paints >= 3; }));
  // About one paint a second from the refresh tick, not a stream of them
  // (loose: a slow machine may lose some, and run late).
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - painting).count();
  EXPECT_LE(counter.paints, 5 + static_cast<int>(5 * seconds));

  // The curve is on screen, in the plot.
  const QImage image = dlg->m_graphWnd.grab().toImage();
  int curve = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) curve += image.pixelColor(x, y) == monitor::graph::kCurveColor;
  }
  EXPECT_GT(curve, 50);

  // Hidden, it is not repainted.
  dlg->m_graphWnd.close();
  QTest::qWait(100);
  counter.paints = 0;
  QTest::qWait(2500);
  EXPECT_EQ(counter.paints, 0);

  // The reader kept every reading while the graph painted: one unbroken run of what was sent.
  dlg->m_reader.Lock();
  std::vector<Reading> got;
  for (int32_t age = dlg->m_reader.Shared().Size() - 1; age >= 0; --age) {
    got.push_back(*dlg->m_reader.Shared().At(age));
  }
  dlg->m_reader.Unlock();
  Click(1029);
  sim->Stop();
  ASSERT_GE(got.size(), 40u);
  EXPECT_EQ(MatchRunOfLog(got, ReadPyrosimLog(SimLog()), 2000), "");
  dlg->m_graphWnd.removeEventFilter(&counter);
}

TEST_F(DialogWindowsTest, FolderChoiceWithAndWithoutTheSubfolder) {
  OpenDialog();
  // From a session subfolder the chooser starts in its parent and proposes the next name.
  ChooseFolder(Log() + "/061214A0", [](monitor::CChooseFld& c) {
    EXPECT_EQ(Label(c, 1016), platform::CurrentDirectory());
    EXPECT_EQ(Edit(c, 1021), "061214A1");
    Accept(c, true);
  });
  EXPECT_EQ(Text(1003), Log() + "/061214A1");
  EXPECT_EQ(platform::CurrentDirectory(), Log());
  EXPECT_FALSE(dlg->m_session.m_startedOnce);

  ChooseFolder(Log() + "/061214A1", [](monitor::CChooseFld& c) { Accept(c, false); });
  EXPECT_EQ(Text(1003), Log());

  // A root: the name proposed where the chooser started follows it.
  ChooseFolder(Log(), [](monitor::CChooseFld& c) {
    c.OnChangeRoot(c.findChild<QComboBox*>(QStringLiteral("id1018"))->findText("[-/-]"));
    Accept(c, true);
  });
  EXPECT_EQ(Text(1003), "/061214A1");
  ChooseFolder(Log(), [](monitor::CChooseFld& c) {
    c.OnChangeRoot(c.findChild<QComboBox*>(QStringLiteral("id1018"))->findText("[-/-]"));
    Accept(c, false);
  });
  EXPECT_EQ(Text(1003), "/");

  // No folder at all: the chooser starts at home.
  ChooseFolder("", [this](monitor::CChooseFld& c) {
    EXPECT_EQ(Label(c, 1016), dir.Path("home"));
    Reject(c);
  });
  EXPECT_EQ(Text(1003), dir.Path("home"));
  EXPECT_TRUE(prompts.All().empty());
}

TEST_F(DialogWindowsTest, RegistryGetsTheFolderAtTheMomentsOfTheChoice) {
  OpenDialog();
  // OK: the registry receives the folder the choice started from; the new
  // path reaches it at Start.
  ChooseFolder(Log(), [](monitor::CChooseFld& c) {
    Enter(c, "[other]");
    Accept(c, true);
  });
  EXPECT_EQ(Text(1003), Log() + "/other/061214A0");
  EXPECT_EQ(SavedPath(), Log());

  // Cancel: back to the folder the chooser started in, and that goes to the registry.
  ChooseFolder(Log() + "/other/061214A0", [](monitor::CChooseFld& c) {
    Enter(c, "[..]");
    Reject(c);
  });
  EXPECT_EQ(Text(1003), Log() + "/other");
  EXPECT_EQ(platform::CurrentDirectory(), Log() + "/other");
  EXPECT_EQ(SavedPath(), Log() + "/other");

  // Typing a new name and OK creates and chooses it.
  ChooseFolder(Log(), [](monitor::CChooseFld& c) {
    c.findChild<QLineEdit*>(QStringLiteral("id1017"))->setText("new");
    Accept(c, true);
  });
  EXPECT_TRUE(std::filesystem::is_directory(Log() + "/new"));
  EXPECT_EQ(Text(1003), Log() + "/new/061214A1");
  EXPECT_TRUE(prompts.All().empty());
}

TEST_F(DialogWindowsTest, AboutBoxFromTheButtonAndTheContextMenu) {
  OpenDialog();
  auto aboutOpen = [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* a = qobject_cast<monitor::CAboutDlg*>(w); a && a->isVisible()) return a;
    }
    return static_cast<monitor::CAboutDlg*>(nullptr);
  };
  bool shown = false;
  QTimer::singleShot(0, [&] {
    monitor::CAboutDlg* about = aboutOpen();
    shown = about != nullptr;
    if (about) about->accept();
  });
  Click(16);
  EXPECT_TRUE(shown);

  // The context menu ends with a separator and the about item.
  shown = false;
  QString itemText;
  QTimer::singleShot(0, [&] {
    QMenu* menu = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
    }
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_TRUE(actions[0]->isSeparator());
    itemText = actions[1]->text();
    QTimer::singleShot(0, [&] {
      monitor::CAboutDlg* about = aboutOpen();
      shown = about != nullptr;
      if (about) about->accept();
    });
    actions[1]->trigger();
    menu->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), dlg->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(dlg.get(), &event);
  EXPECT_EQ(itemText, "&About Quorrel...");
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace testing_support
