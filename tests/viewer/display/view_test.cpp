#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <filesystem>
#include <functional>

#include "logformat/logformat.h"
#include "platform/calendar_time.h"
#include "platform/dir_listing.h"
#include "tests/support/qt_application.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/display/doc_fixture.h"
#include "viewer/gui/solvanta_view.h"

using display::ScrollCode;
using testing_support::FillDoc;

namespace {

struct ViewTest : ::testing::Test {
  testing_support::ScopedTimeZone tz{"UTC"};
  testing_support::ScriptedPrompts prompts;
  CSolvantaDoc doc;
  std::unique_ptr<CSolvantaView> view;
  QString status = "unset";
  QString title;
  std::vector<std::pair<double, double>> nextLoad;
  bool dialogOk = true;

  void SetUp() override {
    view = std::make_unique<CSolvantaView>(doc, prompts);
    view->SetStatusSink([this](const QString& s) { status = s; });
    view->SetTitleSink([this](const QString& t) { title = t; });
    // The folder dialog's stand-in: loads `nextLoad` on OK.
    view->SetOpenDialog([this](CSolvantaDoc& d) {
      if (dialogOk) FillDoc(d, nextLoad);
      return dialogOk;
    });
    view->resize(350, 400 + view->ScrollBar()->sizeHint().height());
    view->show();
    QApplication::processEvents();
    ASSERT_EQ(view->ClientArea()->size(), QSize(350, 400));
  }

  void Open(const std::vector<std::pair<double, double>>& readings) {
    nextLoad = readings;
    view->OnOpenDir();
  }
  // Paints the client area as the window system would ask it to.
  QImage Paint() { return view->ClientArea()->grab().toImage(); }
  platform::CalendarTime Start() { return doc.GetStartTime(); }
};

}  // namespace

TEST_F(ViewTest, WithoutDataTheBarIsInertAndTheBackgroundPlain) {
  view->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  view->ScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
  QApplication::processEvents();
  EXPECT_EQ(view->ScrollBar()->value(), 0);
  EXPECT_EQ(view->Core().mViewStart, 0);
  const QImage image = Paint();
  EXPECT_EQ(image.pixelColor(100, 100), view->ClientArea()->palette().window().color());
  EXPECT_EQ(status, "unset");  // left alone
  QTest::mouseClick(view->ClientArea(), Qt::LeftButton, {}, QPoint(200, 100));
  EXPECT_EQ(view->Core().mCursorDT, -1);
}

TEST_F(ViewTest, OpeningAFolderMovesToTheStartAndFitsTheRange) {
  view->Core().mCursorDT = 30;
  Open({{0, 612.7}, {100, 1034.9}, {3000, 800}});
  EXPECT_EQ(title, "Solvanta");
  EXPECT_EQ(view->Core().mViewStart, Start());
  // Fitted with the margins for this client's rows.
  const display::TempRange fitted = display::FitWithMargin(612.7, 1034.9, view->Core().Band());
  EXPECT_GT(view->Core().Band().height, 0);
  EXPECT_EQ(view->ScaleDialog().mTempLow, fitted.low);
  EXPECT_EQ(view->ScaleDialog().mTempHigh, fitted.high);
  EXPECT_LT(fitted.low, 612);
  EXPECT_GT(fitted.high, 1034);
  EXPECT_EQ(view->Core().mCursorDT, 30);
  Paint();
  EXPECT_EQ(status, "Начало: 5.3.2006 14:7:9\t\tКурсор: Время 0:00:30.0   Температура 739.4");

  // Cancel with a log loaded: the caption kept, range fitted again, edge kept.
  view->Core().mViewStart += 60;
  view->ScaleDialog().mTempLow = 0;
  title.clear();
  dialogOk = false;
  view->OnOpenDir();
  EXPECT_EQ(title, "");
  EXPECT_EQ(view->ScaleDialog().mTempLow, fitted.low);
  EXPECT_EQ(view->Core().mViewStart, Start() + 60);
}

// The bar's arrows under the mouse, then its other actions, one after the
// other on a log of 1000 s at a minute a division: a line is a third of a
// division (20 s), a page the visible span (300 s).
TEST_F(ViewTest, ScrollBarArrowsAndActionsMoveThePlot) {
  Open({{0, 1000}, {1000, 1100}});
  QScrollBar* bar = view->ScrollBar();
  const auto click = [bar](QPoint at) {
    QTest::mousePress(bar, Qt::LeftButton, {}, at);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
  };
  const auto action = [bar](QAbstractSlider::SliderAction a) {
    bar->triggerAction(a);
    QApplication::processEvents();  // the end of the scroll action
  };
  const QPoint rightArrow(bar->width() - 3, bar->height() / 2);
  const QPoint leftArrow(3, bar->height() / 2);
  struct Step {
    const char* what;
    std::function<void()> act;
    int64_t viewOffset;  // -1: the log's end
    int thumb;
  };
  const Step steps[] = {
      {"right arrow", [&] { click(rightArrow); }, 20, 10},
      {"left arrow", [&] { click(leftArrow); }, 0, 0},
      {"right arrow again", [&] { click(rightArrow); }, 20, 10},
      {"page right", [&] { action(QAbstractSlider::SliderPageStepAdd); }, 320, 160},
      {"to the end", [&] { action(QAbstractSlider::SliderToMaximum); }, -1, 500},
      {"to the start", [&] { action(QAbstractSlider::SliderToMinimum); }, 0, 0},
  };
  for (const Step& step : steps) {
    step.act();
    const platform::CalendarTime expected =
        step.viewOffset < 0 ? doc.GetEndTime() : Start() + step.viewOffset;
    EXPECT_EQ(view->Core().mViewStart, expected) << step.what;
    EXPECT_EQ(bar->value(), step.thumb) << step.what;
  }
}

TEST_F(ViewTest, ANewLoadPutsTheThumbWhereTheViewIs) {
  Open({{0, 1000}, {86399, 1100}});
  QScrollBar* bar = view->ScrollBar();
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  QApplication::processEvents();
  ASSERT_EQ(bar->value(), 500);

  Open({{0, 1000}, {3000, 1100}});
  EXPECT_EQ(view->Core().mViewStart, Start());
  EXPECT_EQ(bar->value(), 0);
  // So the next page goes one span on from the start, not into the middle.
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  QApplication::processEvents();
  EXPECT_EQ(view->Core().mViewStart, Start() + 300);
  EXPECT_EQ(bar->value(), 50);
}

TEST_F(ViewTest, APageRightAfterADragNeverGoesBack) {
  Open({{0, 1000}, {86399, 1100}});  // a day
  view->Core().mSecPerDiv = 10;
  QScrollBar* bar = view->ScrollBar();
  bar->setSliderDown(true);
  bar->setSliderPosition(250);
  bar->setSliderDown(false);
  const platform::CalendarTime dragged = view->Core().mViewStart;
  EXPECT_EQ(dragged, Start() + 43199);
  EXPECT_EQ(bar->value(), 249);
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  QApplication::processEvents();
  EXPECT_EQ(view->Core().mViewStart, dragged + 50);
  EXPECT_EQ(bar->value(), 250);
}

TEST_F(ViewTest, DraggingTheThumbFollowsLiveAndSettlesOnRelease) {
  Open({{0, 1000}, {3001, 1100}});
  QScrollBar* bar = view->ScrollBar();
  bar->setSliderDown(true);
  bar->setSliderPosition(250);  // a drag step: the plot follows at once
  EXPECT_EQ(view->Core().mViewStart, Start() + 1500);
  bar->setSliderPosition(7);
  EXPECT_EQ(view->Core().mViewStart, Start() + 42);
  EXPECT_EQ(bar->value(), 7);
  bar->setSliderDown(false);  // release: position, then end of scroll
  EXPECT_EQ(view->Core().mViewStart, Start() + 42);
  EXPECT_EQ(bar->value(), 6);  // 500 * 42 / 3001
}

namespace {

// One turn of the wheel over the client at column x, as the window system
// delivers it: `delta` in eighths of a degree, 120 a notch, up positive.
void Wheel(QWidget* client, int x, int delta, Qt::KeyboardModifiers modifiers = {}) {
  const QPointF at(x, 100);
  QWheelEvent event(at, client->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(client, &event);
}

}  // namespace

TEST_F(ViewTest, WheelScrollsByLinesAndCtrlWheelScalesAroundThePointer) {
  Open({{0, 1000}, {1000, 1100}});
  QWidget* client = view->ClientArea();
  QScrollBar* bar = view->ScrollBar();
  Wheel(client, 200, -120);  // one notch towards the user: a line later
  EXPECT_EQ(view->Core().mViewStart, Start() + 20);
  EXPECT_EQ(bar->value(), 10);
  Wheel(client, 200, -240);  // two notches at once
  EXPECT_EQ(view->Core().mViewStart, Start() + 60);
  Wheel(client, 200, 60);  // half a notch each: one line once they add up
  EXPECT_EQ(view->Core().mViewStart, Start() + 60);
  Wheel(client, 200, 60);
  EXPECT_EQ(view->Core().mViewStart, Start() + 40);
  EXPECT_EQ(bar->value(), 20);
  Wheel(client, 200, 1200);  // ten lines back: stops at the start
  EXPECT_EQ(view->Core().mViewStart, Start());
  EXPECT_EQ(bar->value(), 0);

  // Ctrl: at the plot's middle (150 s) ten seconds a division keeps 150 s there.
  Wheel(client, 50 + 150, 120, Qt::ControlModifier);
  EXPECT_EQ(view->Core().mSecPerDiv, 10);
  EXPECT_EQ(view->ScaleDialog().mScaleIndex, 0);
  EXPECT_EQ(view->Core().mViewStart, Start() + 125);
  EXPECT_EQ(bar->value(), 62);  // 500 * 125 / 1000
  Wheel(client, 50 + 150, -120, Qt::ControlModifier);
  EXPECT_EQ(view->Core().mSecPerDiv, 60);
  EXPECT_EQ(view->Core().mViewStart, Start());
  // The scale dialog shows the scale the wheel chose.
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(view->ScaleDialog().ScaleButton(1)->isChecked());
    view->ScaleDialog().findChild<QPushButton*>("id2")->click();
  });
  view->OnScale();
  EXPECT_EQ(view->Core().mSecPerDiv, 60);
}

TEST_F(ViewTest, HomeEndAndPagesMoveThePlotAndTheThumb) {
  Open({{0, 1000}, {1000, 1100}});
  view->OnEnd();
  EXPECT_EQ(view->Core().mViewStart, Start() + 700);  // the last reading at the right edge
  EXPECT_EQ(view->ScrollBar()->value(), 350);
  view->OnPageUp();
  EXPECT_EQ(view->Core().mViewStart, Start() + 400);
  EXPECT_EQ(view->ScrollBar()->value(), 200);
  view->OnHome();
  EXPECT_EQ(view->Core().mViewStart, Start());
  EXPECT_EQ(view->ScrollBar()->value(), 0);
  view->OnPageDown();
  EXPECT_EQ(view->Core().mViewStart, Start() + 300);
  EXPECT_EQ(view->ScrollBar()->value(), 150);
}

TEST_F(ViewTest, ClicksPlaceAndRemoveTheCursor) {
  Open({{0, 1000}, {100, 1100}, {200, 1200}, {3000, 1000}});
  QTest::mouseClick(view->ClientArea(), Qt::LeftButton, {}, QPoint(50 + 300 / 2, 100));
  EXPECT_DOUBLE_EQ(view->Core().mCursorDT, 150.0);
  const QImage image = Paint();
  EXPECT_EQ(status, "Начало: 5.3.2006 14:7:9\t\tКурсор: Время 0:02:30.0   Температура 1150.0");
  bool green = false;
  for (int x = 198; x <= 201; ++x) green = green || image.pixel(x, 20) == qRgb(0, 128, 0);
  EXPECT_TRUE(green);

  QTest::mouseClick(view->ClientArea(), Qt::RightButton, {}, QPoint(100, 100));
  EXPECT_EQ(view->Core().mCursorDT, -1);
  EXPECT_EQ(status, "");
  Paint();
  EXPECT_EQ(status, "Начало: 5.3.2006 14:7:9");
}

TEST_F(ViewTest, ScaleCommandRunsTheDialogAndChangesTheDivision) {
  Open({{0, 1000}, {100000, 1100}});
  view->Core().mViewStart += 500;
  QTimer::singleShot(0, [&] {
    view->ScaleDialog().ScaleButton(5)->click();
    view->ScaleDialog().findChild<QPushButton*>("id1")->click();
  });
  view->OnScale();
  EXPECT_EQ(view->Core().mSecPerDiv, 18000);
  EXPECT_EQ(view->Core().mViewStart, Start() + 500);

  QTimer::singleShot(0, [&] {
    view->ScaleDialog().ScaleButton(6)->click();
    view->ScaleDialog().findChild<QPushButton*>("id2")->click();
  });
  view->OnScale();
  EXPECT_EQ(view->ScaleDialog().mScaleIndex, 5);
  EXPECT_EQ(view->Core().mSecPerDiv, 18000);
}

TEST_F(ViewTest, AFailedPaintIsReportedOnceAfterThePaint) {
  Open({{0, 1000}, {10, 1100}, {20, 1200}, {30, 1000}, {1000, 1000}});
  doc.m_startTime = platform::MakeSystemTime(1950, 1, 1, 0, 0, 0);  // the calendar rejects it
  Paint();
  Paint();
  EXPECT_TRUE(prompts.All().empty());  // never from inside a paint
  QApplication::processEvents();
  ASSERT_EQ(prompts.All().size(), 1u);
  EXPECT_EQ(prompts.All()[0].text, platform::kImproperArgument);
  EXPECT_EQ(prompts.All()[0].caption, "Solvanta");
}

TEST_F(ViewTest, CommandsThatFailAreReportedAndTheViewGoesOn) {
  // A header the calendar conversion rejects: the open command fails there.
  view->SetOpenDialog([](CSolvantaDoc& d) {
    FillDoc(d, {{0, 1000}, {10, 1100}});
    d.m_startTime = platform::MakeSystemTime(1950, 1, 1, 0, 0, 0);
    return true;
  });
  view->OnOpenDir();
  ASSERT_EQ(prompts.All().size(), 1u);
  EXPECT_EQ(prompts.All()[0].text, platform::kImproperArgument);
  EXPECT_EQ(prompts.All()[0].icon, platform::MessageIcon::Error);
  view->ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  QApplication::processEvents();
  EXPECT_EQ(prompts.All().size(), 3u);  // the step and its end, each reported
  EXPECT_EQ(view->ScrollBar()->value(), 0);
}

namespace {

// A log folder as the monitor writes it: "0000" with a header and readings.
void WriteLog(const std::string& folder, const std::vector<std::pair<double, double>>& readings) {
  std::filesystem::create_directories(folder);
  std::string bytes = logformat::HeaderLine(testing_support::kLogStart);
  bytes += logformat::kLineEnd;
  for (const auto& [offset, temperature] : readings) {
    bytes += logformat::ReadingLine(offset, temperature);
    bytes += logformat::kLineEnd;
  }
  testing_support::WriteFileBytes(folder + "/0000", bytes);
}

}  // namespace

TEST_F(ViewTest, OpenDirectoryLoadsThroughTheFolderDialog) {
  testing_support::TempDir temp;
  testing_support::CurrentDirGuard cwd;
  WriteLog(temp.Path("run1"), {{0, 612.7}, {1.5, 700}, {600, 1034.9}});
  ASSERT_TRUE(platform::SetCurrentDirectory(temp.path()));
  view->SetOpenDialog({});  // the real dialog

  QTimer::singleShot(0, [&] {
    COpenFld& dlg = view->OpenDialog();
    ASSERT_TRUE(dlg.isVisible());
    const auto items = dlg.m_folders->findItems("[run1]", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    dlg.m_folders->setCurrentItem(items.front());
    dlg.findChild<QPushButton*>("id1")->click();
  });
  view->OnOpenDir();
  ASSERT_EQ(doc.ReadingCount(), 3u);
  EXPECT_EQ(title, "run1");  // the caption names the folder
  EXPECT_EQ(view->Core().mViewStart, Start());
  const display::TempRange fitted = display::FitWithMargin(612.7, 1034.9, view->Core().Band());
  EXPECT_EQ(view->ScaleDialog().mTempLow, fitted.low);
  EXPECT_EQ(view->ScaleDialog().mTempHigh, fitted.high);
  Paint();
  EXPECT_EQ(status, "Начало: 5.3.2006 14:7:9");

  // Cancel keeps the log and still fits the range to it.
  view->ScaleDialog().mTempHigh = 1;
  QTimer::singleShot(0, [&] { view->OpenDialog().findChild<QPushButton*>("id2")->click(); });
  view->OnOpenDir();
  EXPECT_EQ(doc.ReadingCount(), 3u);
  EXPECT_EQ(view->ScaleDialog().mTempHigh, fitted.high);
}

namespace {

// A data file of a log folder: the header at `start`, then the lines as given.
void WriteDataFile(const std::string& path, const platform::SystemTime& start, const std::string& lines) {
  testing_support::WriteFileBytes(path,
                                  logformat::HeaderLine(start) + std::string(logformat::kLineEnd) + lines);
}

std::vector<double> Temperatures(const CSolvantaDoc& doc) {
  std::vector<double> out;
  for (size_t i = 0; i < doc.ReadingCount(); ++i) out.push_back(doc.TemperatureAt(i));
  return out;
}

}  // namespace

TEST_F(ViewTest, ReloadKeepsTheViewAndTheCursorsStillInTheLog) {
  testing_support::TempDir temp;
  testing_support::CurrentDirGuard cwd;
  const std::string folder = temp.Path("run");
  WriteLog(folder, {{0, 1000}, {500, 1100}, {1000, 1050}});
  ASSERT_TRUE(view->OpenFolder(folder));
  EXPECT_EQ(view->Folder(), std::filesystem::canonical(folder).string());
  view->ScaleDialog().mScaleIndex = 0;
  view->Core().AfterScaleDialog();
  view->ScaleDialog().mTempLow = 0;
  view->ScaleDialog().mTempHigh = 5000;
  view->Core().mViewStart = Start() + 500;
  view->Core().mCursorDT = 400;
  view->Core().mCursorB = 900;

  // The monitor's next save.
  WriteDataFile(folder + "/0001", platform::MakeSystemTime(2006, 3, 5, 14, 24, 9), "0 1200\r\n500 1300\r\n");
  ASSERT_TRUE(view->OnReload());
  EXPECT_EQ(Temperatures(doc), (std::vector<double>{1000, 1100, 1050, 1200, 1300}));
  EXPECT_EQ(view->Core().mSecPerDiv, 10);
  EXPECT_EQ(view->ScaleDialog().mTempLow, 0);
  EXPECT_EQ(view->ScaleDialog().mTempHigh, 5000);
  EXPECT_EQ(view->Core().mViewStart, Start() + 500);
  EXPECT_EQ(view->ScrollBar()->value(), 164);  // 500 * 500 / 1520
  EXPECT_EQ(view->Core().mCursorDT, 400);
  EXPECT_EQ(view->Core().mCursorB, 900);

  // The log got shorter: what lay beyond its new end goes.
  std::filesystem::remove(folder + "/0001");
  WriteLog(folder, {{0, 1000}, {600, 1100}});
  view->Core().mViewStart = Start() + 1400;
  ASSERT_TRUE(view->OnReload());
  EXPECT_EQ(view->Core().mViewStart, Start() + 600);
  EXPECT_EQ(view->Core().mCursorDT, 400);
  EXPECT_EQ(view->Core().mCursorB, -1);
  EXPECT_TRUE(prompts.All().empty());

  // Out of reach: the log shown stays, and the user is told.
  std::filesystem::remove_all(folder);
  EXPECT_FALSE(view->OnReload());
  EXPECT_EQ(doc.ReadingCount(), 2u);
  ASSERT_EQ(prompts.All().size(), 1u);
  EXPECT_NE(prompts.All()[0].text.find(view->Folder()), std::string::npos);
}

TEST_F(ViewTest, FollowReadsAGrowingFolderAndKeepsTheNewestReadingAtTheRightEdge) {
  testing_support::TempDir temp;
  testing_support::CurrentDirGuard cwd;
  const std::string folder = temp.Path("run");
  WriteLog(folder, {{0, 1000}, {60, 1010}});
  ASSERT_TRUE(view->OpenFolder(folder));
  view->SetFollowInterval(20);
  bool followSignal = false;
  QObject::connect(view.get(), &CSolvantaView::followChanged, [&](bool on) { followSignal = on; });
  view->SetFollow(true);
  EXPECT_TRUE(view->Following());
  EXPECT_TRUE(followSignal);

  // While the view is open: the next file, and the one after it half written.
  WriteDataFile(folder + "/0001", platform::MakeSystemTime(2006, 3, 5, 14, 12, 9), "0 1100\r\n100 1110\r\n");
  WriteDataFile(folder + "/0002", platform::MakeSystemTime(2006, 3, 5, 14, 17, 9), "0 1200\r\n50 12");
  ASSERT_TRUE(QTest::qWaitFor([&] { return doc.ReadingCount() == 5; }, 30000));
  EXPECT_EQ(Temperatures(doc), (std::vector<double>{1000, 1010, 1100, 1110, 1200}));
  EXPECT_EQ(view->Core().mViewStart, Start() + 300);  // 600 s at the right edge
  EXPECT_EQ(view->ScrollBar()->value(), 250);

  // The line gets its end: the next tick shows it.
  WriteDataFile(folder + "/0002", platform::MakeSystemTime(2006, 3, 5, 14, 17, 9), "0 1200\r\n50 1250\r\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return doc.ReadingCount() == 6; }, 30000));
  EXPECT_EQ(doc.TemperatureAt(5), 1250);
  EXPECT_EQ(view->Core().mViewStart, Start() + 350);

  // Off: one full reading, so a last line that never got its end still shows.
  WriteDataFile(folder + "/0003", platform::MakeSystemTime(2006, 3, 5, 14, 22, 9), "0 1300");
  view->SetFollow(false);
  EXPECT_FALSE(view->Following());
  EXPECT_FALSE(followSignal);
  EXPECT_EQ(doc.ReadingCount(), 7u);
  EXPECT_EQ(doc.TemperatureAt(6), 1300);
  EXPECT_TRUE(prompts.All().empty());
}
