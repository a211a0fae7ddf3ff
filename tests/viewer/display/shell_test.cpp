/*
 * Drives the whole application through CSolvantaApp, its main frame, view and document, using
 * keys, menus and modal dialogs. Each test gets a UTC time zone, a temporary folder that QSettings
 * is pointed at for the profile, scripted prompts that record messages and hand out queued file
 * paths, and a fresh app. Most tests call InitInstance first; a log is loaded by filling the
 * document and triggering Open Directory with an open-dialog hook that returns true. OnNextModal
 * must be set up before the action that opens a dialog, because its timer fires inside that
 * dialog's event loop. Recreating app checks what persists through the profile.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "platform/dir_listing.h"
#include "platform/qt/qt_prompts.h"
#include "tests/support/qt_application.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/data/doc_readings.h"
#include "tests/viewer/display/doc_fixture.h"
#include "viewer/gui/about_dlg.h"
#include "viewer/gui/main_frame.h"
#include "viewer/gui/open_fld.h"
#include "viewer/gui/solvanta_app.h"
#include "viewer/gui/solvanta_view.h"
#include "viewer/resources/access_ids.h"
#include "viewer/resources/resource_ids.h"

namespace {

struct ShellTest : ::testing::Test {
  // Members are destroyed in reverse order, so app goes before the temporary folder it wrote its
  // profile into.
  testing_support::ScopedTimeZone tz{"UTC"};
  testing_support::TempDir temp;
  testing_support::ScriptedPrompts prompts;
  std::unique_ptr<CSolvantaApp> app;

  // setPath must run before the app is built, so the app's settings read and write under this
  // test's folder only.
  void SetUp() override {
    // The profile settings go to this test's own folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(temp.path()));
    app = std::make_unique<CSolvantaApp>(&prompts);
  }

  CMainFrame* Frame() { return app->MainFrame(); }

  // QTest key clicks reach the active window, so the frame is activated and the test waits until
  // it actually is.
  void Activate() {
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
  }

  // Runs `check` on the modal dialog that the next command opens, then closes it.
  template <typename Dialog>
  void OnNextModal(std::function<void(Dialog*)> check, bool* seen) {
    // The timer has no context object and fires in the next event loop that runs, which is the
    // modal's exec. The `seen` pointer must outlive that call; it is set false when no modal
    // dialog of the requested type is active.
    QTimer::singleShot(0, [check, seen] {
      auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
      *seen = dialog != nullptr;
      if (!dialog) return;
      check(dialog);
      // Rejects the dialog if check left it open, so the command that opened it returns.
      if (dialog->isVisible()) dialog->reject();
    });
  }

  // Opens the same native profile store under the fixed organisation and application names given
  // here, so tests can check which keys the app wrote.
  QSettings Profile() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Local AppWizard-Generated Applications",
                     "Solvanta");
  }
};

}  // namespace

TEST_F(ShellTest, StartsWithMenusStatusBarAndCaption) {
  ASSERT_TRUE(app->InitInstance({}));
  EXPECT_TRUE(Frame()->isVisible());
  EXPECT_EQ(Frame()->windowTitle(), "Solvanta");
  // Right after start the message pane shows a startup text; "Ready" replaces it only once pending
  // events have run.
  EXPECT_EQ(Frame()->MessageText(), "Qwerty!");
  QApplication::processEvents();
  EXPECT_EQ(Frame()->MessageText(), "Ready");

  const QList<QAction*> menus = Frame()->menuBar()->actions();
  // There are exactly three top-level menus, checked in order below along with their first items
  // and those items' object names.
  ASSERT_EQ(menus.size(), 3);
  EXPECT_EQ(menus[0]->text(), "&File");
  EXPECT_EQ(menus[1]->text(), "&View");
  EXPECT_EQ(menus[2]->text(), "&Help");
  const std::pair<QAction*, const char*> items[] = {
      {menus[0]->menu()->actions().value(0), "&Open Directory..."},
      {menus[1]->menu()->actions().value(0), "&Scale"},
      {menus[2]->menu()->actions().value(0), "&About Solvanta..."}};
  const char* ids[] = {"id32773", "id32771", "id57664"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(items[i].first, nullptr);
    EXPECT_EQ(items[i].first->text(), items[i].second);
    EXPECT_EQ(items[i].first->objectName(), ids[i]);
  }

  // Panes in order: message, CAP, NUM, SCRL.
  QStatusBar* bar = Frame()->findChild<QStatusBar*>("id59393");
  ASSERT_NE(bar, nullptr);
  auto* message = bar->findChild<MessagePane*>("id0");
  ASSERT_NE(message, nullptr);
  // Each pane's left edge must lie beyond the previous pane's right edge, so the panes run left to
  // right as listed.
  int lastX = message->geometry().right();
  for (const auto& [id, text] : {std::pair{"id59137", "CAP"}, {"id59138", "NUM"}, {"id59139", "SCRL"}}) {
    auto* pane = bar->findChild<KeyIndicatorPane*>(id);
    ASSERT_NE(pane, nullptr) << id;
    EXPECT_EQ(pane->text(), text);
    EXPECT_GT(pane->geometry().left(), lastX) << id;
    lastX = pane->geometry().right();
  }
}

// A menu item shows its key after its words, as written in the menu's table,
// and a screen reader gets the words alone as its name and the key apart.
TEST_F(ShellTest, MenuItemsNameTheirWordsAndShowTheirKeysApart) {
  ASSERT_TRUE(app->InitInstance({}));
  struct Item {
    int id;
    const char* name;  // what a screen reader says
    const char* key;   // what the menu shows right of the words
  };
  const Item items[] = {{display::ID_FILE_OPENDIR, "Open Directory...", "Ctrl+D"},
                        {display::ID_FILE_RELOAD, "Reload", "F5"},
                        {display::ID_FILE_EXPORT_PNG, "Export Picture...", ""},
                        {display::ID_FILE_PRINT, "Print...", "Ctrl+P"},
                        {display::ID_APP_EXIT, "Exit", "Ctrl+Q"},
                        {display::ID_VIEW_SCALE, "Scale", ""},
                        {display::ID_VIEW_FIT_RANGE, "Fit Range", "F"},
                        {display::ID_APP_ABOUT, "About Solvanta...", ""}};
  for (const Item& item : items) {
    QAction* action = Frame()->Menu(item.id);
    ASSERT_NE(action, nullptr) << item.id;
    // The words carry no tab; the key comes from the action's shortcut, which NativeText renders
    // as an empty string when there is none.
    EXPECT_FALSE(action->text().contains(QLatin1Char('\t'))) << item.id;
    EXPECT_EQ(action->shortcut().toString(QKeySequence::NativeText), item.key) << item.id;
    QMenu* menu = nullptr;
    for (QAction* top : Frame()->menuBar()->actions()) {
      if (top->menu()->actions().contains(action)) menu = top->menu();
    }
    ASSERT_NE(menu, nullptr) << item.id;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(list, nullptr);
    // This assumes the menu's accessible children line up one-to-one with its actions, so the
    // action's index selects its accessible entry.
    QAccessibleInterface* entry = list->child(static_cast<int>(menu->actions().indexOf(action)));
    ASSERT_NE(entry, nullptr) << item.id;
    EXPECT_EQ(entry->text(QAccessible::Name), item.name) << item.id;
    // The accelerator is checked only for items that have a key.
    if (*item.key) {
      EXPECT_EQ(entry->text(QAccessible::Accelerator), item.key) << item.id;
    }
  }

  // The key stays the frame's: one press, one command, also with the menu
  // bar in keyboard mode (Alt pressed and let go).
  Activate();
  // Counts triggers of the Print menu item, the Print accelerator and Exit together. A total of 2
  // over two presses means each Ctrl+P ran exactly one command and never Exit.
  int prints = 0;
  QObject::connect(Frame()->Menu(display::ID_FILE_PRINT), &QAction::triggered, [&] { ++prints; });
  QObject::connect(Frame()->Accelerator(display::ID_FILE_PRINT), &QAction::triggered, [&] { ++prints; });
  QObject::connect(Frame()->Menu(display::ID_APP_EXIT), &QAction::triggered, [&] { ++prints; });
  for (bool altFirst : {false, true}) {
    // In the second round Alt is pressed and released first, which puts the menu bar in keyboard
    // mode.
    if (altFirst) QTest::keyClick(Frame(), Qt::Key_Alt);
    bool seen = false;
    OnNextModal<QPrintDialog>([](QPrintDialog*) {}, &seen);
    // After Alt the focus may sit in the menu bar, so the key goes to whichever widget holds the
    // focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Frame(), Qt::Key_P,
                    Qt::ControlModifier);
    EXPECT_TRUE(seen) << altFirst;
    // Reactivated because the print dialog took the activation.
    Activate();
  }
  EXPECT_EQ(prints, 2);
}

TEST_F(ShellTest, F1AndTheHelpMenuOpenTheAboutBox) {
  ASSERT_TRUE(app->InitInstance({}));
  Activate();
  bool seen = false;
  // Checks the About box's title and that one of its labels shows the version text built from
  // QUORREL_VERSION, then closes the box through its button named "id1".
  auto check = [](CAboutDlg* about) {
    EXPECT_EQ(about->windowTitle(), "About Solvanta");
    bool version = false;
    for (QLabel* label : about->findChildren<QLabel*>()) {
      version = version || label->text() == "Solvanta Version " QUORREL_VERSION;
    }
    EXPECT_TRUE(version);
    QPushButton* ok = about->findChild<QPushButton*>("id1");
    ASSERT_NE(ok, nullptr);
    ok->click();
  };
  OnNextModal<CAboutDlg>(check, &seen);
  QTest::keyClick(Frame(), Qt::Key_F1);
  EXPECT_TRUE(seen);

  seen = false;
  OnNextModal<CAboutDlg>(check, &seen);
  Frame()->Menu(display::ID_APP_ABOUT)->trigger();
  EXPECT_TRUE(seen);
}

TEST_F(ShellTest, KeysReachTheView) {
  ASSERT_TRUE(app->InitInstance({}));
  Activate();
  // Two readings, at 0 s and 1000 s, with temperatures 1000 and 1100.
  testing_support::FillDoc(app->Document(), {{0, 1000}, {1000, 1100}});
  // The hook replaces the folder dialog and reports success without asking, so Open Directory
  // loads the document filled above.
  app->View()->SetOpenDialog([](CSolvantaDoc&) { return true; });
  Frame()->Menu(display::ID_FILE_OPENDIR)->trigger();
  // Repeats the frame title check after the load.
  EXPECT_EQ(Frame()->windowTitle(), "Solvanta");  // named once

  QTest::keyClick(Frame(), Qt::Key_Right);
  // With no cursor (-1), Right places it at 5; each later press moves it 6 s.
  EXPECT_EQ(app->View()->Core().mCursorDT, 5.0);  // -1 + 6
  QTest::keyClick(Frame(), Qt::Key_Right);
  EXPECT_EQ(app->View()->Core().mCursorDT, 11.0);
  QTest::keyClick(Frame(), Qt::Key_Left);
  EXPECT_EQ(app->View()->Core().mCursorDT, 5.0);
  // Grabbing forces a paint, which is what refreshes the status text.
  app->View()->ClientArea()->grab();
  // The temperature is interpolated between the two readings: 1000 + 100 * 5 / 1000 = 1000.5 at 5
  // s.
  EXPECT_EQ(Frame()->MessageText(),
            "Начало: 5.3.2006 14:7:9\t\tКурсор: Время 0:00:05.0   Температура 1000.5");

  bool seen = false;
  OnNextModal<CScaleDlg>([](CScaleDlg* dlg) { EXPECT_EQ(dlg->windowTitle(), "Масштаб"); }, &seen);
  QTest::keyClick(Frame(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(seen);
}

// + (also = and the keypad's) and - step the time scale as the scale dialog
// would: the left edge and the cursor stay, the ends do not wrap.
TEST_F(ShellTest, PlusAndMinusStepTheTimeScale) {
  ASSERT_TRUE(app->InitInstance({}));
  Activate();
  testing_support::FillDoc(app->Document(), {{0, 1000}, {100000, 1100}});
  app->View()->SetOpenDialog([](CSolvantaDoc&) { return true; });
  Frame()->Menu(display::ID_FILE_OPENDIR)->trigger();
  // Moves the edge off the start, so "the edge stays" is a real check.
  QTest::keyClick(Frame(), Qt::Key_PageDown);
  display::ViewCore& core = app->View()->Core();
  const platform::CalendarTime edge = core.mViewStart;
  core.mCursorDT = 400;
  // Starts from the default index 1; the table below expects no wrap at either end (0 and 6).
  ASSERT_EQ(app->View()->ScaleDialog().mScaleIndex, 1);

  struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int index;  // the scale index after the press
  };
  const Press presses[] = {
      {Qt::Key_Plus, Qt::NoModifier, 0},     {Qt::Key_Plus, Qt::NoModifier, 0},  // no wrap
      {Qt::Key_Minus, Qt::NoModifier, 1},    {Qt::Key_Minus, Qt::KeypadModifier, 2},
      {Qt::Key_Plus, Qt::KeypadModifier, 1}, {Qt::Key_Equal, Qt::NoModifier, 0},
      {Qt::Key_Plus, Qt::NoModifier, 0},     {Qt::Key_Minus, Qt::NoModifier, 1},
      {Qt::Key_Minus, Qt::NoModifier, 2},    {Qt::Key_Minus, Qt::NoModifier, 3},
      {Qt::Key_Minus, Qt::NoModifier, 4},    {Qt::Key_Minus, Qt::NoModifier, 5},
      {Qt::Key_Minus, Qt::NoModifier, 6},    {Qt::Key_Minus, Qt::KeypadModifier, 6}};
  int step = 0;
  for (const Press& press : presses) {
    QTest::keyClick(Frame(), press.key, press.modifiers);
    const int index = app->View()->ScaleDialog().mScaleIndex;
    EXPECT_EQ(index, press.index) << "press " << step;
    // The view's seconds per division must follow kTimeScales at the new index after every press.
    EXPECT_EQ(core.mSecPerDiv, display::kTimeScales[static_cast<size_t>(index)]) << "press " << step;
    EXPECT_EQ(core.mViewStart, edge) << "press " << step;
    EXPECT_EQ(core.mCursorDT, 400.0) << "press " << step;
    ++step;
  }
  // The scale dialog opens on the scale the keys chose.
  bool seen = false;
  OnNextModal<CScaleDlg>(
      [](CScaleDlg* dlg) {
        // The radio with this object name is expected to be checked after the presses end at index
        // 6.
        auto* radio = dlg->findChild<QAbstractButton*>("id1009");
        ASSERT_NE(radio, nullptr);
        EXPECT_TRUE(radio->isChecked());
      },
      &seen);
  QTest::keyClick(Frame(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(seen);
}

// Without a log the keys change the scale all the same, as the dialog does.
TEST_F(ShellTest, PlusAndMinusWorkBeforeALogIsOpen) {
  ASSERT_TRUE(app->InitInstance({}));
  Activate();
  QTest::keyClick(Frame(), Qt::Key_Minus);
  // One Minus from the default index 1 gives index 2 and 300 s per division, with no message.
  EXPECT_EQ(app->View()->ScaleDialog().mScaleIndex, 2);
  EXPECT_EQ(app->View()->Core().mSecPerDiv, 300);
  EXPECT_TRUE(prompts.All().empty());
}

// Every item of every menu has its own letter within its menu.
TEST_F(ShellTest, MenusAndTheirItemsHaveDistinctMnemonics) {
  ASSERT_TRUE(app->InitInstance({}));
  auto mnemonic = [](const QString& text) {
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    // The mnemonic is the letter after the first '&', lowercased; it is null when there is no '&'
    // or it comes last.
    return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
  };
  QSet<QChar> bar;
  // Top-level letters must differ across the bar, and item letters only within their own menu;
  // separators are skipped.
  for (QAction* menu : Frame()->menuBar()->actions()) {
    const QChar letter = mnemonic(menu->text());
    EXPECT_FALSE(letter.isNull()) << menu->text().toStdString();
    EXPECT_FALSE(bar.contains(letter)) << menu->text().toStdString();
    bar.insert(letter);
    QSet<QChar> items;
    for (QAction* item : menu->menu()->actions()) {
      if (item->isSeparator()) continue;
      const QChar key = mnemonic(item->text());
      EXPECT_FALSE(key.isNull()) << item->text().toStdString();
      EXPECT_FALSE(items.contains(key)) << item->text().toStdString();
      items.insert(key);
    }
  }
}

TEST_F(ShellTest, SecondCursorByShiftClickAndKeysWithItsPaneLast) {
  ASSERT_TRUE(app->InitInstance({}));
  Activate();
  // 1 °C a second for ten minutes.
  std::vector<std::pair<double, double>> ramp;
  // 121 readings 5 s apart, at temperature 1000 + s.
  for (int s = 0; s <= 600; s += 5) ramp.push_back({s, 1000.0 + s});
  testing_support::FillDoc(app->Document(), ramp);
  app->View()->SetOpenDialog([](CSolvantaDoc&) { return true; });
  Frame()->Menu(display::ID_FILE_OPENDIR)->trigger();
  QWidget* client = app->View()->ClientArea();
  // The plot starts 50 px in; clicks at 1/5 and 3/5 of its width give 60 s and 180 s, so the
  // visible span is 300 s.
  const int plot = client->width() - 50;

  // The pane comes after the key indicators and is empty until both are set.
  QStatusBar* bar = Frame()->findChild<QStatusBar*>("id59393");
  auto* pane = bar->findChild<QLabel*>("id32785");
  ASSERT_NE(pane, nullptr);
  QApplication::processEvents();
  EXPECT_GT(pane->geometry().left(), bar->findChild<KeyIndicatorPane*>("id59139")->geometry().right());
  // Empty while only cursor A or no cursor is set.
  EXPECT_EQ(pane->text(), "");

  QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(50 + plot / 5, 100));                     // A at 60 s
  QTest::mouseClick(client, Qt::LeftButton, Qt::ShiftModifier, QPoint(50 + plot * 3 / 5, 100));  // B at 180 s
  EXPECT_DOUBLE_EQ(app->View()->Core().mCursorDT, 60.0);
  EXPECT_DOUBLE_EQ(app->View()->Core().mCursorB, 180.0);
  client->grab();
  // B minus A: 120 s and 120 °C, that is 60 °C a minute.
  EXPECT_EQ(Frame()->CursorPairText(), "Δt 0:02:00.0   ΔT +120.0   +60.0 °C/min");
  EXPECT_EQ(pane->accessibleName(), Frame()->CursorPairText());
  // The message pane still shows the first cursor as before.
  EXPECT_EQ(Frame()->MessageText(),
            "Начало: 5.3.2006 14:7:9\t\tКурсор: Время 0:01:00.0   Температура 1060.0");

  // Right moves B to 186 s because it was set last: 186 - 60 = 126.
  QTest::keyClick(Frame(), Qt::Key_Right);  // B was set last
  client->grab();
  EXPECT_EQ(Frame()->CursorPairText(), "Δt 0:02:06.0   ΔT +126.0   +60.0 °C/min");

  // Escape clears B to -1 and empties the pane.
  QTest::keyClick(Frame(), Qt::Key_Escape);
  client->grab();
  EXPECT_EQ(app->View()->Core().mCursorB, -1.0);
  EXPECT_EQ(Frame()->CursorPairText(), "");
  // With B gone, Right moves A from 60 s to 66 s.
  QTest::keyClick(Frame(), Qt::Key_Right);  // A again
  EXPECT_DOUBLE_EQ(app->View()->Core().mCursorDT, 66.0);

  // B with the pointer away from the plot: in the middle of it (150 s).
  QTest::keyClick(Frame(), Qt::Key_B);
  // With the pointer off the plot, B goes to the middle of the 300 s span.
  EXPECT_DOUBLE_EQ(app->View()->Core().mCursorB, 150.0);
  client->grab();
  // 150 - 66 = 84 s; the rate stays 60 °C a minute on the ramp.
  EXPECT_EQ(Frame()->CursorPairText(), "Δt 0:01:24.0   ΔT +84.0   +60.0 °C/min");
}

// A screen reader finds the plot by name and reads the status text from its
// description: the start, cursor A's time and temperature, the cursors' Δ.
TEST_F(ShellTest, ThePlotDescribesItselfWithTheStatusText) {
  ASSERT_TRUE(app->InitInstance({}));
  Activate();
  QWidget* client = app->View()->ClientArea();
  QAccessibleInterface* plot = QAccessible::queryAccessibleInterface(client);
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->text(QAccessible::Name), QString::fromUtf8(display::kPlotAccessibleName));
  client->grab();
  // Before any log the description is empty.
  EXPECT_EQ(plot->text(QAccessible::Description), "");  // no log, nothing to tell

  std::vector<std::pair<double, double>> ramp;
  for (int s = 0; s <= 600; s += 5) ramp.push_back({s, 1000.0 + s});
  testing_support::FillDoc(app->Document(), ramp);
  app->View()->SetOpenDialog([](CSolvantaDoc&) { return true; });
  Frame()->Menu(display::ID_FILE_OPENDIR)->trigger();
  const int width = client->width() - 50;
  struct Step {
    std::function<void()> act;
    const char* description;
  };
  // The description joins the status lines with newlines. The Shift-click step gives 180 - 66 =
  // 114 s. The closing right-click leaves only the start line.
  const Step steps[] = {
      {[] {}, "Начало: 5.3.2006 14:7:9"},
      {[&] { QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(50 + width / 5, 100)); },
       "Начало: 5.3.2006 14:7:9\nКурсор: Время 0:01:00.0   Температура 1060.0"},
      {[&] { QTest::keyClick(Frame(), Qt::Key_Right); },
       "Начало: 5.3.2006 14:7:9\nКурсор: Время 0:01:06.0   Температура 1066.0"},
      {[&] { QTest::mouseClick(client, Qt::LeftButton, Qt::ShiftModifier, QPoint(50 + width * 3 / 5, 100)); },
       "Начало: 5.3.2006 14:7:9\nКурсор: Время 0:01:06.0   Температура 1066.0\n"
       "Δt 0:01:54.0   ΔT +114.0   +60.0 °C/min"},
      {[&] { QTest::mouseClick(client, Qt::RightButton, {}, QPoint(100, 100)); }, "Начало: 5.3.2006 14:7:9"},
  };
  int i = 0;
  for (const Step& step : steps) {
    step.act();
    client->grab();
    EXPECT_EQ(plot->text(QAccessible::Description).toStdString(), step.description) << "step " << i++;
  }
  // A load that brings nothing leaves the plot without a description.
  app->Document().ClearSeries();
  app->View()->SetOpenDialog([](CSolvantaDoc&) { return false; });
  Frame()->Menu(display::ID_FILE_OPENDIR)->trigger();
  client->grab();
  EXPECT_EQ(plot->text(QAccessible::Description), "");
}

TEST_F(ShellTest, HomeEndAndPageKeysReachTheView) {
  ASSERT_TRUE(app->InitInstance({}));
  Activate();
  testing_support::FillDoc(app->Document(), {{0, 1000}, {1000, 1100}});
  app->View()->SetOpenDialog([](CSolvantaDoc&) { return true; });
  Frame()->Menu(display::ID_FILE_OPENDIR)->trigger();
  const platform::CalendarTime start = app->Document().GetStartTime();
  // A 1000 s log with a 300 s span: End puts the edge at 700, PageUp at 400, Home at 0, PageDown
  // at 300.
  const std::pair<Qt::Key, int64_t> keys[] = {
      {Qt::Key_End, 700}, {Qt::Key_PageUp, 400}, {Qt::Key_Home, 0}, {Qt::Key_PageDown, 300}};
  for (const auto& [key, edge] : keys) {
    QTest::keyClick(Frame(), key);
    EXPECT_EQ(app->View()->Core().mViewStart - start, edge) << key;
  }
  // Thumb = 300 * 500 / 1000 = 150.
  EXPECT_EQ(app->View()->ScrollBar()->value(), 150);
}

TEST_F(ShellTest, ExportMenuItemsAskWhereThroughASaveQuestion) {
  ASSERT_TRUE(app->InitInstance({}));
  Activate();
  testing_support::FillDoc(app->Document(), {{0, 1000}, {1000, 1100}});
  app->View()->SetOpenDialog([](CSolvantaDoc&) { return true; });
  Frame()->Menu(display::ID_FILE_OPENDIR)->trigger();

  struct Item {
    int id;
    std::string name;
    const char* suffix;
  };
  const Item items[] = {{display::ID_FILE_EXPORT_CSV, "all.csv", "csv"},
                        {display::ID_FILE_EXPORT_SPAN_CSV, "shown.csv", "csv"},
                        {display::ID_FILE_EXPORT_PNG, "plot.png", "png"}};
  for (const Item& item : items) {
    // Queues the path the next file question returns, so no real dialog opens.
    prompts.QueueFilePath(temp.Path(item.name));
    Frame()->Menu(item.id)->trigger();
    const std::vector<platform::FileQuestion> asked = prompts.FileQuestions();
    ASSERT_FALSE(asked.empty()) << item.name;
    // A save dialog that adds the suffix of its kind to a name without one.
    EXPECT_EQ(asked.back().kind, platform::FileQuestion::Kind::Save) << item.name;
    EXPECT_EQ(asked.back().defaultSuffix, item.suffix) << item.name;
  }
  // The CSV's first 17 bytes are its 16-character header plus a newline.
  EXPECT_EQ(testing_support::ReadFileBytes(temp.Path("all.csv")).substr(0, 17), "time,temperature\n");
  // Only the first reading lies within the first five minutes.
  const std::string shown = testing_support::ReadFileBytes(temp.Path("shown.csv"));
  // Two lines: the header and the reading at 0 s. The reading at 1000 s is outside the first 300
  // s.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 2);
  EXPECT_FALSE(QImage(QString::fromStdString(temp.Path("plot.png"))).isNull());

  // Cancelled: nothing written, nothing said.
  Frame()->Menu(display::ID_FILE_EXPORT_CSV)->trigger();
  // No path is queued for this fourth question. It must still be counted, and no message may be
  // shown.
  EXPECT_EQ(prompts.FileQuestions().size(), 4u);
  EXPECT_TRUE(prompts.All().empty());
}

// Export Picture: the file type the user picks in the dialog gives a name
// typed without extension its suffix, and the picture that format.
TEST_F(ShellTest, ThePictureFormatFollowsTheChosenFileType) {
  // The real save dialog: a name typed without an extension takes the chosen type's.
  platform::QtPrompts real(Frame());
  platform::FileQuestion question;
  question.kind = platform::FileQuestion::Kind::Save;
  question.caption = "Export Picture";
  // Four file types. Pressing Down 0, 1 or 2 times from the first type selects PNG, SVG or PDF.
  question.filter = "PNG images (*.png);;SVG pictures (*.svg);;PDF documents (*.pdf);;All Files (*)";
  question.defaultSuffix = "png";
  question.dialogName = "exportDialog";
  const std::pair<int, std::string> picks[] = {{0, "chosen.png"}, {1, "chosen.svg"}, {2, "chosen.pdf"}};
  for (const auto& [downs, file] : picks) {
    bool seen = false;
    OnNextModal<QFileDialog>(
        [&, downs = downs](QFileDialog* dialog) {
          auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
          ASSERT_NE(types, nullptr);
          // As the user picks it: with the keys on the focused box.
          types->setFocus();
          for (int i = 0; i < downs; ++i) QTest::keyClick(types, Qt::Key_Down);
          // The name has no extension, so the suffix must come from the chosen type.
          dialog->selectFile(QString::fromStdString(temp.Path("chosen")));
          // accept is invoked by name, as a slot, so the dialog closes as if confirmed.
          QMetaObject::invokeMethod(dialog, "accept");
        },
        &seen);
    EXPECT_EQ(real.AskFilePath(question), temp.Path(file));
    EXPECT_TRUE(seen);
  }

  // The view writes the format the answer's name asks for.
  ASSERT_TRUE(app->InitInstance({}));
  Activate();
  testing_support::FillDoc(app->Document(), {{0, 1000}, {1000, 1100}});
  app->View()->SetOpenDialog([](CSolvantaDoc&) { return true; });
  Frame()->Menu(display::ID_FILE_OPENDIR)->trigger();
  // The export item writes SVG or PDF according to the answered suffix; the start bytes identify
  // the format, and no PNG file appears.
  for (const std::string file : {"view.svg", "view.pdf"}) {
    prompts.QueueFilePath(temp.Path(file));
    Frame()->Menu(display::ID_FILE_EXPORT_PNG)->trigger();
    const std::string bytes = testing_support::ReadFileBytes(temp.Path(file));
    EXPECT_EQ(bytes.substr(0, 5), file.ends_with(".svg") ? "<?xml" : "%PDF-") << file;
  }
  EXPECT_FALSE(std::filesystem::exists(temp.Path("view.png")));
}

// File › Print and Ctrl+P open the print dialog; cancelled, nothing is said.
TEST_F(ShellTest, PrintOpensThePrintDialog) {
  ASSERT_TRUE(app->InitInstance({}));
  Activate();
  for (bool key : {false, true}) {
    // Reactivated on each round, because the previous print dialog took the activation.
    Activate();  // again after the first dialog
    bool seen = false;
    OnNextModal<QPrintDialog>([](QPrintDialog*) {}, &seen);
    if (key)
      QTest::keyClick(Frame(), Qt::Key_P, Qt::ControlModifier);
    else
      Frame()->Menu(display::ID_FILE_PRINT)->trigger();
    EXPECT_TRUE(seen) << key;
  }
  EXPECT_TRUE(prompts.All().empty());
}

// Ctrl+D is the log folder dialog, as the File menu says; a data file opened
// as a document loads its folder, says so, and the caption names the folder.
TEST_F(ShellTest, CtrlDOpensTheFolderDialogAndADataFileItsFolder) {
  ASSERT_TRUE(app->InitInstance({}));
  Activate();
  bool seen = false;
  OnNextModal<COpenFld>([](COpenFld*) {}, &seen);
  QTest::keyClick(Frame(), Qt::Key_D, Qt::ControlModifier);
  EXPECT_TRUE(seen);

  const std::string log = temp.Path("melt");
  std::filesystem::create_directories(log);
  // A data file: a header line, then two readings given as an offset and a temperature.
  testing_support::WriteFileBytes(log + "/0000", "5.3.2006 14:7:9\r\n0 612.7\r\n1.5 700\r\n");
  // Opening the file loads its whole folder. The title and the recent list name the folder, not
  // the file.
  ASSERT_TRUE(app->OpenDocumentFile(QString::fromStdString(log + "/0000")));
  EXPECT_EQ(app->Document().ReadingCount(), 2u);
  EXPECT_EQ(Frame()->windowTitle(), "melt - Solvanta");
  EXPECT_TRUE(Frame()->Note().startsWith(QString::fromUtf8(display::kFolderOfFileText)))
      << Frame()->Note().toStdString();
  ASSERT_FALSE(app->RecentFiles().Entries().isEmpty());
  EXPECT_EQ(app->RecentFiles().Entries()[0], QString::fromStdString(log));
  // The recent folders are in the File menu, and Exit after them.
  ASSERT_EQ(Frame()->RecentFolderItems().size(), 1);
  // The recent item shows "&1 " before the folder path, and Exit keeps x as its mnemonic after it.
  EXPECT_EQ(Frame()->RecentFolderItems()[0]->text(), QString::fromStdString("&1 " + log));
  EXPECT_EQ(Frame()->Menu(display::ID_APP_EXIT)->text(), "E&xit");
  EXPECT_TRUE(prompts.All().empty());
}

// A size remembered on a larger screen comes back inside the free area.
TEST_F(ShellTest, TheWindowFitsTheScreenAndIsRemembered) {
  ASSERT_TRUE(app->InitInstance({}));
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(Frame()->width(), free.width());
  EXPECT_LE(Frame()->height(), free.height());
  // Oversizes the window, then closes it so its geometry is written to the profile.
  Frame()->resize(free.width() * 3, free.height() * 3);
  Frame()->close();
  app = std::make_unique<CSolvantaApp>(&prompts);
  // The next run restores the size clipped to the screen's free area.
  ASSERT_TRUE(app->InitInstance({}));
  EXPECT_LE(Frame()->width(), free.width());
  EXPECT_LE(Frame()->height(), free.height());
  EXPECT_TRUE(Profile().contains("Settings/WindowGeometry"));
}

TEST_F(ShellTest, AFileThatCannotBeReadChangesNothing) {
  ASSERT_TRUE(app->InitInstance({}));
  // A missing file returns false, leaves the title and recent list unchanged, and shows exactly
  // one message.
  EXPECT_FALSE(app->OpenDocumentFile(QString::fromStdString(temp.Path("missing"))));
  EXPECT_EQ(Frame()->windowTitle(), "Solvanta");
  EXPECT_TRUE(app->RecentFiles().Entries().isEmpty());
  ASSERT_EQ(prompts.All().size(), 1u);
  EXPECT_EQ(prompts.All()[0].text, "Failed to open document.");
}

TEST_F(ShellTest, TheRecentFileListKeepsFourNewestFirst) {
  ASSERT_TRUE(app->InitInstance({}));
  std::vector<QString> paths;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    paths.push_back(QString::fromStdString(temp.Path(name)));
    testing_support::WriteFileBytes(temp.Path(name), "");
  }
  // Five empty files a to e are opened, then c again.
  for (const QString& p : paths) ASSERT_TRUE(app->OpenDocumentFile(p));
  ASSERT_TRUE(app->OpenDocumentFile(paths[2]));  // again: moves to the front
  // Only four entries are kept, newest first: c, e, d, b; a drops out.
  EXPECT_EQ(app->RecentFiles().Entries(), (QStringList{paths[2], paths[4], paths[3], paths[1]}));

  // The next run reads the same list.
  app = std::make_unique<CSolvantaApp>(&prompts);
  ASSERT_TRUE(app->InitInstance({}));
  EXPECT_EQ(app->RecentFiles().Entries(), (QStringList{paths[2], paths[4], paths[3], paths[1]}));
  // No fifth entry is left in the profile.
  EXPECT_FALSE(Profile().contains("Recent File List/File5"));
}

TEST_F(ShellTest, CommandLineFileIsOpenedAndAMissingOneEndsTheStart) {
  const std::string path = temp.Path("given.log");
  testing_support::WriteFileBytes(path, "");
  // The argument list starts with "-style", and the file path after it is still opened.
  ASSERT_TRUE(app->InitInstance({"-style", QString::fromStdString(path)}));
  EXPECT_EQ(Frame()->windowTitle(), "given.log - Solvanta");

  app = std::make_unique<CSolvantaApp>(&prompts);
  // A command-line path that does not exist makes InitInstance return false.
  EXPECT_FALSE(app->InitInstance({QString::fromStdString(temp.Path("nothing"))}));
}

TEST_F(ShellTest, CommandLineFolderOrDataFileOpensTheLog) {
  testing_support::CurrentDirGuard cwd;
  const std::string log = temp.Path("logs/run");
  std::filesystem::create_directories(log);
  testing_support::WriteFileBytes(log + "/0000", "5.3.2006 14:7:9\r\n0 612.7\r\n1.5 700\r\n");
  // Two data files in one folder, three readings in all.
  testing_support::WriteFileBytes(log + "/0001", "5.3.2006 14:8:9\r\n0 1034.9\r\n");

  // Either the folder or one file in it must load the whole log.
  for (const std::string& argument : {log, log + "/0001"}) {
    SCOPED_TRACE(argument);
    app = std::make_unique<CSolvantaApp>(&prompts);
    ASSERT_TRUE(app->InitInstance({QString::fromStdString(argument)}));
    EXPECT_TRUE(prompts.All().empty());
    ASSERT_EQ(app->Document().ReadingCount(), 3u);
    EXPECT_EQ(Frame()->windowTitle(), "run - Solvanta");
    EXPECT_EQ(app->View()->Core().mViewStart, app->Document().GetStartTime());
    // The scale dialog's limits must equal FitWithMargin applied to the lowest and highest
    // readings over the view's band.
    const display::TempRange fitted = display::FitWithMargin(612.7, 1034.9, app->View()->Core().Band());
    EXPECT_EQ(app->View()->ScaleDialog().mTempLow, fitted.low);
    EXPECT_EQ(app->View()->ScaleDialog().mTempHigh, fitted.high);
    // The folder dialog opens next where the log lies.
    std::error_code ec;
    // Afterwards the current directory is the log folder's parent.
    EXPECT_TRUE(std::filesystem::equivalent(platform::CurrentDirectory(), temp.Path("logs"), ec));
  }

  // A folder that holds no log: said so, and the viewer starts empty.
  app = std::make_unique<CSolvantaApp>(&prompts);
  // logs holds only the run subfolder and no data files. The start still succeeds, with exactly
  // one message and an empty document.
  ASSERT_TRUE(app->InitInstance({QString::fromStdString(temp.Path("logs"))}));
  ASSERT_EQ(prompts.Texts(), std::vector<std::string>{display::kNoLogFolderText});
  EXPECT_TRUE(app->Document().Empty());
}

TEST_F(ShellTest, MenuPromptsAndTheIdlePrompt) {
  ASSERT_TRUE(app->InitInstance({}));
  QApplication::processEvents();
  QStatusTipEvent about(QString::fromUtf8(display::kAboutPrompt));
  QApplication::sendEvent(Frame(), &about);
  // A status tip shows in the message pane; an empty tip brings "Ready" back.
  EXPECT_EQ(Frame()->MessageText(), display::kAboutPrompt);
  QStatusTipEvent none{QString()};
  QApplication::sendEvent(Frame(), &none);
  EXPECT_EQ(Frame()->MessageText(), "Ready");
}
