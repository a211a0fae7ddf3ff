// Recording sessions end to end: the real main dialog on the simulated
// pyrometer, saving every second, with the faults a log folder can meet.
#include <sys/stat.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "monitor/gui/file_name_dlg.h"
#include "platform/cp1251.h"
#include "tests/monitor/ui/log_check.h"
#include "tests/monitor/ui/monitor_fixture.h"
#include "tests/support/scoped_env.h"
#include "tests/support/small_disk.h"

namespace testing_support {
namespace {

// A failed timed save's message; its second line names the file and why.
const std::string kSaveFailed = "Не удалось сохранить данные\n";
const std::string kLastSaveFailedText =
    "Не удалось сохранить данные. Повторить попытку? При отмене несохранённые показания будут потеряны.";

class RecordingTest : public MonitorFixture {
 protected:
  std::string Log() const { return dir.Path("log"); }
  std::string LogFile(const std::string& name) const { return Log() + "/" + name; }

  // Opens the dialog on the simulator with a one-second save interval and
  // starts a session in the log folder.
  void StartSession() {
    RunPyrosim({"--rate", "20"});
    OpenDialog();
    dlg->m_session.m_settings.timeBetweenSaving = 1;
    SetText(1003, Log());
    ClickStart();
    ASSERT_TRUE(dlg->m_session.m_recording);
    startMs = PortOpenedMs();
  }
  // Start opens the port within the click, after its questions; frames sent
  // before the open are discarded with the port's old input. dirinfo is
  // written only after the reader runs, so its time would come after frames
  // that are already being recorded: the click's time is the bound.
  void ClickStart() {
    startClickedMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    Click(1);
  }
  int64_t PortOpenedMs() const { return startClickedMs; }
  int64_t startClickedMs = 0;
  void StopSession() {
    stopMs = NowMs();
    Click(1029);
    ASSERT_FALSE(dlg->m_session.m_recording);
  }
  int Count(const std::string& text) {
    int n = 0;
    for (const auto& shown : prompts.All()) n += shown.text.rfind(text, 0) == 0 ? 1 : 0;
    return n;
  }

  int64_t startMs = 0;
  int64_t stopMs = 0;
};

TEST_F(RecordingTest, EveryReadingLandsInExactlyOneFile) {
  prompts.QueueAnswer(true);  // create the missing folder
  RunPyrosim({"--rate", "20"});
  OpenDialog();
  dlg->m_session.m_settings.timeBetweenSaving = 1;
  SetText(1003, Log());
  SetComment("Печь 3\nобразец \"A\"");
  ClickStart();
  ASSERT_TRUE(dlg->m_session.m_recording);
  startMs = PortOpenedMs();
  ASSERT_EQ(prompts.All().size(), 1u);
  EXPECT_EQ(prompts.All()[0].text, "Папка, которую вы задали не существует. Хотите ли вы её создать?");
  EXPECT_EQ(prompts.All()[0].caption, "Quorrel");
  EXPECT_EQ(ReadFileBytes(LogFile("dirinfo")), platform::Utf8ToCp1251("Печь 3\r\r\nобразец \"A\""));
  EXPECT_FALSE(Enabled(1));
  EXPECT_TRUE(Enabled(1029));
  EXPECT_FALSE(Enabled(2));

  ASSERT_TRUE(WaitFor([&] { return Exists(LogFile("0002")) && HasUnsavedReadings(); }));
  EXPECT_FALSE(Text(1026).empty());  // the current temperature, "%f"
  EXPECT_NE(Text(1026).find('.'), std::string::npos);
  StopSession();
  EXPECT_TRUE(Enabled(1));
  EXPECT_FALSE(Enabled(1029));
  EXPECT_TRUE(Enabled(2));
  EXPECT_FALSE(dlg->m_reader.ThreadRunning());

  EXPECT_GE(DataFileNames(Log()).size(), 4u);  // three timed saves and the one at Stop
  EXPECT_EQ(prompts.All().size(), 1u);
  sim->Stop();
  ExpectNoEmptyFileAndNoGap(Log());
  ExpectEverySentReadingOnce(LoadWithViewer(Log()), ReadPyrosimLog(SimLog()), startMs, stopMs);
}

// The pyrometer falls silent for three save intervals, in the middle of a
// frame: the saves of the silence write nothing, and the viewer reads on.
TEST_F(RecordingTest, SilenceLongerThanTheSaveInterval) {
  std::filesystem::create_directories(Log());
  RunPyrosim({"--rate", "20", "--pause-every", "2", "--pause-for", "3.5"});
  OpenDialog();
  dlg->m_session.m_settings.timeBetweenSaving = 1;
  SetText(1003, Log());
  ClickStart();
  ASSERT_TRUE(dlg->m_session.m_recording);
  startMs = PortOpenedMs();
  // Two silences, and a second of frames after the second one.
  ASSERT_TRUE(WaitFor(
      [&] {
        const std::vector<SentFrame> sent = ReadPyrosimLog(SimLog());
        int gaps = 0;
        for (size_t k = 1; k < sent.size(); ++k) {
          const int64_t gap = *SentMilliseconds(sent[k]) - *SentMilliseconds(sent[k - 1]);
          if (gap >= 1000) ++gaps;
          if (gaps == 2 && *SentMilliseconds(sent.back()) - *SentMilliseconds(sent[k]) >= 1000) return true;
          if (gaps == 2) break;
        }
        return false;
      },
      40000));
  StopSession();
  sim->Stop();
  EXPECT_TRUE(prompts.All().empty());
  ExpectNoEmptyFileAndNoGap(Log());
  const std::vector<SentFrame> sent = ReadPyrosimLog(SimLog());
  ExpectEverySentReadingOnce(LoadWithViewer(Log()), sent, startMs, stopMs);
}

// Each save of a file taken by a folder fails, and says so once at a time;
// the readings wait. Once the folder goes, the same name holds them all.
TEST_F(RecordingTest, SaveThatFailsThenSucceedsLosesNothing) {
  std::filesystem::create_directories(LogFile("0001"));  // cannot be created
  int failedWhileShown = 0;
  int open = 0;
  int mostOpen = 0;
  int32_t sizeAtShow = 0;
  bool grewWhileShown = false;
  std::string temperatureAtShow;
  bool temperatureChanged = false;
  const auto sharedSize = [&] {
    dlg->m_reader.Lock();
    const int32_t size = dlg->m_reader.Shared().Size();
    dlg->m_reader.Unlock();
    return size;
  };
  // The message stays open for three seconds or more, as a user reads it;
  // its event loop lets the timers through, as a modal box's does.
  prompts.whileShown = [&](const ScriptedPrompts::Shown& shown) {
    if (shown.text.rfind(kSaveFailed, 0) != 0) return;
    mostOpen = std::max(mostOpen, ++open);
    sizeAtShow = sharedSize();
    temperatureAtShow = Text(1026);
    const int before = Count(kSaveFailed);
    QTest::qWait(3000);
    // On a loaded machine the ticks come late: the box and the buffer are
    // waited for until they change, not given a fixed time.
    WaitFor([&] { return sharedSize() > sizeAtShow && Text(1026) != temperatureAtShow; }, 30000);
    failedWhileShown += Count(kSaveFailed) - before;
    grewWhileShown = grewWhileShown || sharedSize() > sizeAtShow;
    temperatureChanged = temperatureChanged || Text(1026) != temperatureAtShow;
    --open;
  };
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return Count(kSaveFailed) >= 1; }));
  prompts.whileShown = nullptr;
  EXPECT_EQ(mostOpen, 1);
  EXPECT_EQ(failedWhileShown, 0) << "a second message while the first was open";
  EXPECT_TRUE(grewWhileShown) << "the reader could not hand its readings over";
  EXPECT_TRUE(temperatureChanged) << "the temperature box stood still";
  EXPECT_FALSE(Exists(LogFile("0002")));

  std::filesystem::remove(LogFile("0001"));
  ASSERT_TRUE(WaitFor([&] { return Exists(LogFile("0002")); }));
  StopSession();
  sim->Stop();
  ExpectNoEmptyFileAndNoGap(Log());
  ExpectEverySentReadingOnce(LoadWithViewer(Log()), ReadPyrosimLog(SimLog()), startMs, stopMs);
}

// The last save at Stop fails: Retry after the user has made room saves
// everything; Cancel alone lets the readings go.
TEST_F(RecordingTest, FailedLastSaveAsksRetryOrCancel) {
  std::filesystem::create_directories(Log());
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return Exists(LogFile("0001")) && HasUnsavedReadings(); }));
  // The next number is taken by a folder when Stop saves.
  const std::string next = LogFile(logformat::DataFileName(dlg->m_session.m_fileNumber));
  std::filesystem::create_directories(next);
  int asked = 0;
  prompts.whileShown = [&](const ScriptedPrompts::Shown& shown) {
    if (!shown.question) return;
    if (++asked == 2) std::filesystem::remove(next);  // room made before the second Retry
  };
  prompts.QueueAnswer(true);
  prompts.QueueAnswer(true);
  StopSession();
  EXPECT_EQ(asked, 2);
  for (const auto& shown : prompts.All()) {
    EXPECT_EQ(shown.text, kLastSaveFailedText);
    EXPECT_EQ(shown.caption, "Ошибка");
    EXPECT_EQ(shown.icon, platform::MessageIcon::Error);
  }
  sim->Stop();
  ExpectNoEmptyFileAndNoGap(Log());
  ExpectEverySentReadingOnce(LoadWithViewer(Log()), ReadPyrosimLog(SimLog()), startMs, stopMs);
}

// "Yes" to the earlier-session question removes that session's data files, so
// that none of them is read as part of the new, shorter one.
TEST_F(RecordingTest, SessionOverALongerEarlierOne) {
  std::filesystem::create_directories(Log());
  for (int n = 0; n < 6; ++n)
    WriteFileBytes(LogFile(logformat::DataFileName(n)), "1.1.2020 0:0:0\r\n0 1\r\n");
  WriteFileBytes(LogFile("notes.txt"), "kept");
  WriteFileBytes(LogFile("extra"), "kept");
  std::filesystem::create_directories(LogFile("12345"));
  prompts.QueueAnswer(true);
  StartSession();
  ASSERT_EQ(prompts.All().size(), 2u);  // the question, and where the earlier recording went
  EXPECT_EQ(prompts.All()[0].caption, "Предупреждение");
  ASSERT_TRUE(WaitFor([&] { return Exists(LogFile("0001")); }));
  StopSession();
  sim->Stop();
  EXPECT_LT(DataFileNames(Log()).size(), 6u);
  EXPECT_EQ(DataFileNames(LogFile("previous-2020-01-01_00-00-00")).size(), 6u);
  EXPECT_EQ(ReadFileBytes(LogFile("notes.txt")), "kept");
  EXPECT_EQ(ReadFileBytes(LogFile("extra")), "kept");
  EXPECT_TRUE(std::filesystem::is_directory(LogFile("12345")));
  ExpectNoEmptyFileAndNoGap(Log());
  ExpectEverySentReadingOnce(LoadWithViewer(Log()), ReadPyrosimLog(SimLog()), startMs, stopMs);
}

// A folder under a data file's name goes with the earlier recording: nothing
// of it is read as part of the new one, and nothing is lost.
TEST_F(RecordingTest, EarlierRecordingMovesAsideWithAFolderUnderADataFileName) {
  std::filesystem::create_directories(Log());
  WriteFileBytes(LogFile("0000"), "1.1.2020 0:0:0\r\n0 1\r\n");
  std::filesystem::create_directories(LogFile("0003"));
  WriteFileBytes(LogFile("0003/mine"), "kept");
  RunPyrosim({"--rate", "20"});
  OpenDialog();
  SetText(1003, Log());
  prompts.QueueAnswer(true);
  Click(1);
  EXPECT_TRUE(dlg->m_session.m_recording);
  const std::string aside = LogFile("previous-2020-01-01_00-00-00");
  EXPECT_EQ(ReadFileBytes(aside + "/0003/mine"), "kept");
  EXPECT_EQ(ReadFileBytes(aside + "/0000"), "1.1.2020 0:0:0\r\n0 1\r\n");
  ASSERT_EQ(prompts.All().size(), 2u);
  EXPECT_NE(prompts.All()[1].text.find(aside), std::string::npos) << prompts.All()[1].text;
  Click(1029);
}

// A clock that runs at the real pace from a calendar time of the test's choosing.
class ShiftedClock final : public platform::LocalClock {
 public:
  explicit ShiftedClock(platform::CalendarTime start) : shiftMs_(start * 1000 - RealMs()) {}
  platform::SystemTime Now() const override { return NowInstant().local; }
  platform::Instant NowInstant() const override {
    const int64_t ms = RealMs() + shiftMs_;
    platform::Instant now;
    now.seconds = ms / 1000;
    EXPECT_TRUE(platform::BreakDownLocal(now.seconds, now.local));
    now.local.wMilliseconds = static_cast<uint16_t>(ms % 1000);
    return now;
  }
  int64_t ShiftMs() const { return shiftMs_; }
  static int64_t RealMs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  }

 private:
  int64_t shiftMs_;
};

// A session from just before the clocks go back until just after: the viewer
// gives back the times the frames were sent, on both sides of the change.
TEST_F(RecordingTest, SessionAcrossTheAutumnChange) {
  ScopedTimeZone berlin("Europe/Berlin");  // set before pyrosim starts, so it logs in the same zone
  constexpr platform::CalendarTime kChange = 1792890000;  // 25 Oct 2026, 03:00 CEST becomes 02:00 CET
  ShiftedClock clock(kChange - 4);
  platform::ScopedClock scopedClock(clock);
  std::filesystem::create_directories(Log());
  RunPyrosim({"--rate", "20"});
  OpenDialog();
  dlg->m_session.m_settings.timeBetweenSaving = 1;
  SetText(1003, Log());
  ClickStart();
  ASSERT_TRUE(dlg->m_session.m_recording);
  const int64_t shift = clock.ShiftMs();
  startMs = PortOpenedMs() + shift;
  ASSERT_TRUE(WaitFor([&] { return clock.NowInstant().seconds >= kChange + 5; }));
  stopMs = ShiftedClock::RealMs() + shift;
  Click(1029);
  sim->Stop();
  EXPECT_TRUE(prompts.All().empty());
  ExpectNoEmptyFileAndNoGap(Log());

  // What was sent, in the test's calendar time (pyrosim's own clock is real).
  std::optional<std::vector<LoggedReading>> frames = SentReadings(ReadPyrosimLog(SimLog()));
  ASSERT_TRUE(frames);
  for (LoggedReading& f : *frames) f.ms += shift;
  // What the viewer shows is local time, which runs through 02:00 to 03:00
  // twice: readings in their order place the second pass an hour later.
  std::vector<LoggedReading> logged = LoadWithViewer(Log());
  int64_t secondPass = 0;
  for (size_t i = 0; i < logged.size(); ++i) {
    logged[i].ms += secondPass;
    if (i > 0 && logged[i].ms < logged[i - 1].ms - 1800000) {
      secondPass += 3600000;
      logged[i].ms += 3600000;
    }
  }
  ASSERT_EQ(secondPass, 3600000) << "no reading on both sides of the change";
  // A header in the repeated hour reads as its first pass, so offsets there
  // run past 3600 s, which "%.6g" keeps to hundredths and the loader cuts
  // toward zero: up to 10 ms early.
  for (LoggedReading& r : logged) r.ms += 10;
  ExpectEveryFrameOnce(logged, *frames, startMs, stopMs);
  const size_t first = LongestRun(logged, *frames, startMs).first;
  for (size_t i = 0; i < logged.size() && first + i < frames->size(); ++i) {
    EXPECT_LE(std::llabs(logged[i].ms - (*frames)[first + i].ms), 1000) << "reading " << i;
  }
}

TEST_F(RecordingTest, AfterFile9999EachSaveAsksForAName) {
  std::filesystem::create_directories(Log());
  // Answers for the file-name dialog, in turn; nullopt is Cancel.
  std::vector<std::optional<std::string>> answers{"extra", std::nullopt, "", "later", "last"};
  size_t asked = 0;
  QTimer answerer;
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    auto* nameDlg = qobject_cast<monitor::CFileNameDlg*>(QApplication::activeModalWidget());
    if (!nameDlg || asked >= answers.size()) return;
    const std::optional<std::string>& answer = answers[asked++];
    if (answer) {
      nameDlg->findChild<QLineEdit*>("id1027")->setText(QString::fromStdString(*answer));
      nameDlg->findChild<QPushButton*>("id1")->click();
    } else {
      nameDlg->findChild<QPushButton*>("id2")->click();
    }
  });
  answerer.start(20);

  StartSession();
  dlg->m_session.m_fileNumber = 9999;
  ASSERT_TRUE(WaitFor([&] { return asked >= 4 && HasUnsavedReadings(); }));
  StopSession();  // the last save asks as well
  EXPECT_EQ(asked, 5u);
  EXPECT_EQ(Count(kSaveFailed), 1);  // the empty name
  EXPECT_EQ(dlg->m_session.m_fileNumber, 10000);
  sim->Stop();

  for (const char* name : {"9999", "extra", "later", "last"}) EXPECT_TRUE(Exists(LogFile(name))) << name;
  EXPECT_FALSE(Exists(LogFile("10000")));
  ExpectEverySentReadingOnce(LoadFilesWithViewer(Log(), {"9999", "extra", "later", "last"}),
                             ReadPyrosimLog(SimLog()), startMs, stopMs);
}

// The log folder on a small disk that fills up, then frees less room than the
// backlog of unsaved readings: saving resumes at once with what fits, and in
// the end every reading the pyrometer sent is on the disk once, in whole
// lines.
TEST_F(RecordingTest, FullDiskThatFreesLessThanTheBacklog) {
  std::filesystem::create_directories(Log());
  SmallDisk disk(Log(), 256 * 1024);
  if (!disk.ok()) GTEST_SKIP() << "no tmpfs can be mounted here: " << disk.why();
  RunPyrosim({"--rate", "200"});
  OpenDialog();
  dlg->m_session.m_settings.timeBetweenSaving = 1;
  SetText(1003, Log());
  ClickStart();
  ASSERT_TRUE(dlg->m_session.m_recording);
  startMs = PortOpenedMs();
  Ballast ballast(LogFile("ballast"));
  ballast.Fill();
  // A backlog of well over a page of lines.
  ASSERT_TRUE(WaitFor([&] { return Count(kSaveFailed) >= 3; }));
  const auto files = [&] { return DataFileNames(Log()).size(); };
  const size_t before = files();
  ballast.Free(4096);  // a page: far less than the backlog of about 10 KB
  const int64_t freedMs = NowMs();
  ASSERT_TRUE(WaitFor([&] { return files() > before; }));
  const int64_t resumedMs = NowMs() - freedMs;
  std::printf("saving resumed %lld ms after room was made (save interval 1000 ms)\n",
              static_cast<long long>(resumedMs));
  ballast.Free(1 << 30);
  ASSERT_TRUE(WaitFor([&] { return !HasUnsavedReadings() || files() > before + 2; }));
  StopSession();
  sim->Stop();
  for (const std::string& name : DataFileNames(Log())) {
    const std::string bytes = ReadFileBytes(LogFile(name));
    EXPECT_TRUE(bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0) << name;
  }
  ExpectNoEmptyFileAndNoGap(Log());
  ExpectEverySentReadingOnce(LoadWithViewer(Log()), ReadPyrosimLog(SimLog()), startMs, stopMs);
}

}  // namespace
}  // namespace testing_support
