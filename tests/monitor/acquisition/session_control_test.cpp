// The session rules without a window: the order of Start, the timed save, Stop
// and closing, seen through a scripted host that records what the dialog
// would be told, on the manual clock and, where a session runs, the
// simulated pyrometer.
#include "monitor/core/session/session_control.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "logformat/logformat.h"
#include "platform/c_numbers.h"
#include "platform/cp1251.h"
#include "platform/local_clock.h"
#include "platform/registry_file.h"
#include "tests/support/pyrosim_process.h"
#include "tests/support/qt_core_application.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_env_var.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"

namespace monitor {

using platform::MakeSystemTime;
using platform::SystemTime;
using testing_support::ReadFileBytes;
using testing_support::ScriptedPrompts;
using testing_support::WriteFileBytes;

namespace {

// Records what the session tells the dialog, and the save timer's state
// whenever it differs from what the last record saw ("arm 2 <ms>", "kill 2");
// answers the file-name dialog from a queue (Cancel when it is empty).
class ScriptedHost final : public SessionHost {
 public:
  std::vector<std::string> events;
  std::deque<std::optional<std::string>> names;
  // Runs while the file-name dialog is open.
  std::function<void()> whileAsking;
  const SessionControl* session = nullptr;

  // Records the save timer's state when it changed.
  void NoteTimer() {
    const std::optional<int> period = session ? session->TimerPeriod(kSaveTimer) : std::nullopt;
    if (period == savePeriod_) return;
    savePeriod_ = period;
    events.push_back(period ? platform::FormatC("arm %d %d", kSaveTimer, *period)
                            : platform::FormatC("kill %d", kSaveTimer));
  }

  bool ExchangeData(bool toMembers) override {
    NoteTimer();
    events.push_back(toMembers ? "exchange in" : "exchange out");
    return true;
  }
  void EnableControl(int id, bool enabled) override {
    NoteTimer();
    events.push_back(platform::FormatC("%s %d", enabled ? "enable" : "disable", id));
  }
  std::optional<std::string> AskFileName() override {
    NoteTimer();
    events.push_back("ask");
    if (whileAsking) whileAsking();
    if (names.empty()) return std::nullopt;
    std::optional<std::string> name = names.front();
    names.pop_front();
    return name;
  }
  void ShowTemperature(const std::string&) override {}
  void RepaintGraph() override {}
  void EndDialog() override {
    NoteTimer();
    events.push_back("end");
  }
  void LimitCrossed(const limits::LimitEvent& e) override {
    events.push_back(platform::FormatC("limit %d %.1f", static_cast<int>(e.alarm), e.limit));
  }
  void NotesChanged() override { events.push_back("notes"); }

 private:
  std::optional<int> savePeriod_;
};

using Events = std::vector<std::string>;

std::vector<std::string> Files(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

const std::string kEarlierSession =
    "Возможно, в этой папки имеются данные, снятые во время предыдущих сеансов работы. "
    "В случае продолжения, эти данные будут потеряны. Продолжить?";
const std::string kCreateFolder = "Папка, которую вы задали не существует. Хотите ли вы её создать?";
const std::string kChangeFailed = "Не удалось сменить папку.";

class SessionControlTest : public ::testing::Test {
 protected:
  SessionControlTest() {
    std::filesystem::create_directories(log);
    session.m_settings.savingPath = log;
    session.m_startDir = dir.path();
    session.m_settings.timeBetweenSaving = 300;
    host.session = &session;
    clock.Set(MakeSystemTime(2006, 3, 7, 9, 5, 0, 400));
  }
  ~SessionControlTest() override {
    reader.RequestStop();
    reader.WaitForThread();
  }

  // Start up to the port, which is missing: the log folder is held and the
  // period started, and no session runs, so that a test calls the saves itself.
  void HoldLogFolder() {
    session.Start();
    ASSERT_FALSE(session.m_recording);
    ASSERT_EQ(prompts.All().size(), 1u);
    prompts.Clear();
    host.events.clear();
  }
  // Start on the simulated pyrometer.
  void StartSession() {
    sim = std::make_unique<testing_support::PyrosimProcess>(std::vector<std::string>{"--rate", "20"});
    com1 = std::make_unique<testing_support::ScopedEnvVar>("QUORREL_COM1", sim->Device());
    session.Start();
    ASSERT_TRUE(session.m_recording) << ::testing::PrintToString(prompts.Texts());
  }
  // Waits, with a generous cap, until the reader has handed over readings
  // newer than the last save.
  bool WaitForUnsavedReadings() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      reader.Lock();
      const ReadingBuffer& buffer = reader.Shared();
      const bool some = buffer.Size() > 0 && buffer.At(0) != session.m_lastSaved;
      reader.Unlock();
      if (some) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  void Push(const SystemTime& t, double temperature) { reader.Shared().PushBack({t, temperature}); }
  std::string File(const std::string& name) { return ReadFileBytes(log + "/" + name); }
  platform::RegistryKey Registry() const {
    return *platform::RegistryKey::Open(dir.Path("config/Quorrel/Quorrel.reg"),
                                        "HKEY_CURRENT_USER\\SOFTWARE\\Quorrel");
  }

  testing_support::TempDir dir;
  const std::string log = dir.Path("log");
  testing_support::ScopedEnvVar xdg{"XDG_CONFIG_HOME", dir.Path("config")};
  testing_support::ScopedEnvVar noPort{"QUORREL_COM1", dir.Path("no-port")};
  testing_support::CurrentDirGuard cwd;
  testing_support::ScopedTimeZone tz{"UTC0"};
  platform::ManualClock clock;
  platform::ScopedClock scopedClock{clock};
  std::unique_ptr<testing_support::PyrosimProcess> sim;
  std::unique_ptr<testing_support::ScopedEnvVar> com1;
  ScriptedPrompts prompts;
  ScriptedHost host;
  PortReader reader{prompts};
  SessionControl session{reader, host, prompts};
};

}  // namespace

TEST_F(SessionControlTest, SaveWritesEveryUnsavedReadingAndMovesOn) {
  HoldLogFolder();
  EXPECT_EQ(session.m_periodStart, MakeSystemTime(2006, 3, 7, 9, 5, 0));
  // The session's first reading is written like every other.
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0, 250), 880.0);
  Push(MakeSystemTime(2006, 3, 7, 9, 21, 40, 567), -0.1);
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 25, 0, 789));

  EXPECT_TRUE(session.SaveReadings());
  EXPECT_EQ(File("0000"), "7.3.2006 9:5:0\r\n0.25 880\r\n1000.57 -0.1\r\n");
  EXPECT_EQ(session.m_lastSaved, reader.Shared().At(0));
  EXPECT_EQ(session.m_fileNumber, 1);
  EXPECT_EQ(session.m_periodStart, MakeSystemTime(2006, 3, 7, 9, 25, 0));
  host.NoteTimer();
  EXPECT_EQ(host.events, (Events{"arm 2 300000"}));

  // The next file starts after the newest reading written, under the new period start.
  Push(MakeSystemTime(2006, 3, 7, 9, 24, 59, 900), 1.5);  // began before the save, arrived after
  Push(MakeSystemTime(2006, 3, 7, 9, 25, 2, 5), 2.5);
  session.m_settings.timeBetweenSaving = 60;  // read at every arming
  EXPECT_TRUE(session.SaveReadings());
  // A reading older than the period start heads the file with its own
  // second, so that no offset is negative.
  EXPECT_EQ(File("0001"), "7.3.2006 9:24:59\r\n0.9 1.5\r\n3.005 2.5\r\n");
  host.NoteTimer();
  EXPECT_EQ(host.events.back(), "arm 2 60000");
}

TEST_F(SessionControlTest, NothingNewWritesNoFileAndKeepsTheNumber) {
  HoldLogFolder();
  // No reading at all: no file, no timer call; the period moves on.
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 6, 0, 500));
  EXPECT_TRUE(session.SaveReadings());
  EXPECT_TRUE(host.events.empty());
  EXPECT_TRUE(Files(log).empty());
  EXPECT_EQ(session.m_periodStart, MakeSystemTime(2006, 3, 7, 9, 6, 0));

  Push(MakeSystemTime(2006, 3, 7, 9, 6, 1), 900.0);
  EXPECT_TRUE(session.SaveReadings());
  ASSERT_EQ(session.m_fileNumber, 1);

  // Two saves without a reading between them (a silence, an unplugged
  // pyrometer): neither leaves a file or uses up a number.
  host.events.clear();
  for (int minute : {10, 15}) {
    clock.Set(MakeSystemTime(2006, 3, 7, 9, minute, 0, 500));
    EXPECT_TRUE(session.SaveReadings());
  }
  EXPECT_TRUE(host.events.empty());
  EXPECT_EQ(Files(log), (std::vector<std::string>{"0000"}));
  EXPECT_EQ(session.m_fileNumber, 1);
  EXPECT_EQ(session.m_periodStart, MakeSystemTime(2006, 3, 7, 9, 15, 0));

  // The readings after the silence take the next number, timed from the last save.
  Push(MakeSystemTime(2006, 3, 7, 9, 15, 3, 250), 910.0);
  EXPECT_TRUE(session.SaveReadings());
  EXPECT_EQ(File("0001"), "7.3.2006 9:15:0\r\n3.25 910\r\n");
}

// A save whose file fails keeps the file's number and its readings; once the
// fault is gone, the same name holds them, each once. (Which names fail is
// the recorder's test.)
TEST_F(SessionControlTest, FailedFileIsWrittenAgainUnderTheSameNumber) {
  HoldLogFolder();
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0), 1.0);
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 10), 2.0);
  std::filesystem::create_directory(log + "/0000");
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 6, 0));
  EXPECT_FALSE(session.SaveReadings());
  EXPECT_EQ(session.m_fileNumber, 0);
  EXPECT_EQ(session.m_lastSaved, nullptr);
  EXPECT_EQ(session.m_periodStart, MakeSystemTime(2006, 3, 7, 9, 6, 0));
  host.NoteTimer();
  EXPECT_EQ(host.events, (Events{"arm 2 300000"}));

  std::filesystem::remove(log + "/0000");
  Push(MakeSystemTime(2006, 3, 7, 9, 6, 30), 3.0);
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 7, 0));
  EXPECT_TRUE(session.SaveReadings());
  // Timed from the oldest reading's second: the readings waited.
  EXPECT_EQ(File("0000"), "7.3.2006 9:5:0\r\n0 1\r\n10 2\r\n90 3\r\n");
  EXPECT_EQ(session.m_fileNumber, 1);
  EXPECT_EQ(session.m_lastSaved, reader.Shared().At(0));
}

// The session's folder is held: once it is removed, every save fails and
// nothing goes to the current folder or anywhere else.
TEST_F(SessionControlTest, RemovedFolderGetsNothingAndEverySaveFails) {
  HoldLogFolder();
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0), 1.0);
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 10), 2.0);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  std::filesystem::remove_all(log);
  for (int save = 0; save < 2; ++save) {
    EXPECT_FALSE(session.SaveReadings());
    EXPECT_EQ(session.m_lastSaved, nullptr);
  }
  EXPECT_EQ(session.m_fileNumber, 0);
  for (const std::string& name : Files(dir.path())) EXPECT_NE(name.size(), 4u) << name;
}

TEST_F(SessionControlTest, AfterFile9999TheTypedNameIsAskedForEverySave) {
  HoldLogFolder();
  session.m_fileNumber = 9999;
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0), 1.0);
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 10), 2.0);
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 6, 0));
  EXPECT_TRUE(session.SaveReadings());
  EXPECT_EQ(File("9999"), "7.3.2006 9:5:0\r\n0 1\r\n10 2\r\n");
  EXPECT_EQ(session.m_fileNumber, 10000);

  // Nothing new: no question.
  host.NoteTimer();
  host.events.clear();
  EXPECT_TRUE(session.SaveReadings());
  EXPECT_TRUE(host.events.empty());

  // OK with a name: the file in the log folder, in the normal format.
  Push(MakeSystemTime(2006, 3, 7, 9, 6, 10), 3.0);
  host.names = {std::string("extra")};
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 7, 0));
  EXPECT_TRUE(session.SaveReadings());
  EXPECT_EQ(File("extra"), "7.3.2006 9:6:0\r\n10 3\r\n");
  host.NoteTimer();
  EXPECT_EQ(host.events, (Events{"kill 2", "ask", "arm 2 300000"}));

  // Cancel: nothing written, nothing moves, the timer runs again.
  Push(MakeSystemTime(2006, 3, 7, 9, 7, 10), 4.0);
  const Reading* marker = session.m_lastSaved;
  host.names = {std::nullopt};
  host.events.clear();
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 8, 0));
  EXPECT_TRUE(session.SaveReadings());
  host.NoteTimer();
  EXPECT_EQ(host.events, (Events{"kill 2", "ask", "arm 2 300000"}));
  EXPECT_EQ(session.m_periodStart, MakeSystemTime(2006, 3, 7, 9, 7, 0));
  EXPECT_EQ(session.m_lastSaved, marker);

  // An empty name cannot be created.
  host.names = {std::string()};
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 9, 0));
  EXPECT_FALSE(session.SaveReadings());
  EXPECT_EQ(session.m_lastSaved, marker);
  EXPECT_EQ(session.m_fileNumber, 10000);

  host.names = {std::string("later")};
  EXPECT_TRUE(session.SaveReadings());
  EXPECT_EQ(File("later"), "7.3.2006 9:7:10\r\n0 4\r\n");
  EXPECT_EQ(Files(log), (std::vector<std::string>{"9999", "extra", "later"}));
}

// The port cannot be opened: the settings are stored, but nothing in the
// folder changes (no dirinfo), no timer is armed, the buttons stay, and the
// save ticks that follow find no session and do nothing.
TEST_F(SessionControlTest, PortThatCannotBeOpenedLeavesTheSessionStopped) {
  session.m_comment = "a\r\nb";
  session.Start();
  EXPECT_FALSE(session.m_recording);
  EXPECT_EQ(host.events, (Events{"exchange in"}));
  ASSERT_EQ(prompts.Texts(), std::vector<std::string>{"Не удалось открыть порт!\n" + dir.Path("no-port") +
                                                      ": " + std::strerror(ENOENT)});
  EXPECT_TRUE(Files(log).empty());
  EXPECT_EQ(Registry().Query("SavingPath")->text, log);

  host.events.clear();
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 10), 2.0);
  session.OnTimer(kSaveTimer);
  EXPECT_TRUE(host.events.empty());
  EXPECT_TRUE(Files(log).empty());
  EXPECT_EQ(prompts.All().size(), 1u);
}

// An earlier recording and a port that cannot be opened: whether the
// question is answered Yes or No, the folder stays byte for byte as it was.
TEST_F(SessionControlTest, FailedStartLeavesAnEarlierRecordingAsItWas) {
  WriteFileBytes(log + "/0000", "17.12.2026 4:50:57\r\n0 618.3\r\n");
  WriteFileBytes(log + "/0001", "17.12.2026 4:55:57\r\n0 620\r\n");
  WriteFileBytes(log + "/dirinfo", "old");
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    prompts.Clear();
    prompts.QueueAnswer(yes);
    session.m_comment = "new";
    session.Start();
    EXPECT_FALSE(session.m_recording);
    ASSERT_GE(prompts.All().size(), 1u);
    EXPECT_EQ(prompts.All()[0].text, kEarlierSession);
    EXPECT_EQ(prompts.All().size(), yes ? 2u : 1u);  // Yes: then the port's message
    EXPECT_EQ(Files(log), (std::vector<std::string>{"0000", "0001", "dirinfo"}));
    EXPECT_EQ(File("0000"), "17.12.2026 4:50:57\r\n0 618.3\r\n");
    EXPECT_EQ(File("dirinfo"), "old");
  }
}

TEST_F(SessionControlTest, FolderThatCannotBeEnteredEndsStart) {
  WriteFileBytes(dir.Path("plain"), "");
  struct Case {
    std::string path;
    std::optional<bool> createAnswer;  // the create question and its answer
  } cases[] = {
      {dir.Path("missing/sub"), std::nullopt},  // the parent is missing
      {dir.Path("plain"), std::nullopt},        // not a folder
      {"", std::nullopt},
      {dir.Path("new"), false},  // answered No
  };
  ASSERT_EQ(::chdir(log.c_str()), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    prompts.Clear();
    host.events.clear();
    if (c.createAnswer) prompts.QueueAnswer(*c.createAnswer);
    session.m_settings.savingPath = c.path;
    session.Start();
    EXPECT_FALSE(session.m_recording);
    EXPECT_EQ(host.events, Events{"exchange in"});  // no timer, no button
    ASSERT_EQ(prompts.All().size(), 1u);
    const ScriptedPrompts::Shown shown = prompts.All()[0];
    if (c.createAnswer) {
      EXPECT_TRUE(shown.question);
      EXPECT_EQ(shown.text, kCreateFolder);
      EXPECT_EQ(shown.caption, "Quorrel");
      EXPECT_EQ(shown.icon, platform::MessageIcon::Exclamation);
    } else {
      EXPECT_EQ(shown.text, kChangeFailed);
      EXPECT_EQ(shown.caption, "Ошибка");
      EXPECT_EQ(shown.icon, platform::MessageIcon::Error);
    }
    // The settings were stored all the same.
    EXPECT_EQ(Registry().Query("SavingPath")->text, settings::StripSessionFolder(c.path));
  }
  EXPECT_FALSE(Exists(dir.Path("missing")));
  EXPECT_FALSE(Exists(dir.Path("new")));
  EXPECT_FALSE(Exists(log + "/dirinfo"));  // nor in the current folder
}

TEST_F(SessionControlTest, MissingFolderAnsweredYesIsCreatedOrNamed) {
  // A port that cannot be opened: the folder is not made.
  session.m_settings.savingPath = dir.Path("new");
  session.m_comment = "c";
  session.Start();
  ASSERT_EQ(prompts.All().size(), 2u);  // the question, and the missing port
  EXPECT_EQ(prompts.All()[0].text, kCreateFolder);
  EXPECT_FALSE(Exists(dir.Path("new")));

  // With the port open: created, no earlier-session question, dirinfo written into it.
  prompts.Clear();
  StartSession();
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{kCreateFolder});
  EXPECT_EQ(ReadFileBytes(dir.Path("new/dirinfo")), "c");
  session.Stop();

  // A link to nowhere: the folder is missing, and its name is taken. The
  // reader that started is ended again.
  const std::string link = dir.Path("dangling");
  std::filesystem::create_symlink(dir.Path("nowhere"), link);
  prompts.Clear();
  session.BeginFolderChoice();
  session.m_settings.savingPath = link;
  session.Start();
  EXPECT_FALSE(session.m_recording);
  EXPECT_FALSE(reader.ThreadRunning());
  ASSERT_EQ(prompts.All().size(), 2u);
  const ScriptedPrompts::Shown shown = prompts.All()[1];
  EXPECT_NE(shown.text.find(link), std::string::npos) << shown.text;
  EXPECT_NE(shown.text.find(std::strerror(EEXIST)), std::string::npos) << shown.text;
  EXPECT_EQ(shown.caption, "Ошибка");
  EXPECT_EQ(shown.icon, platform::MessageIcon::Error);
}

// The move of an earlier recording fails (here: the log folder is removed
// while the question is open): the message names what and why, the reader
// that started is ended again, and no session runs.
TEST_F(SessionControlTest, FailedMoveOfAnEarlierRecordingStartsNoSession) {
  WriteFileBytes(log + "/0000", "17.12.2026 4:50:57\r\n0 618.3\r\n");
  sim = std::make_unique<testing_support::PyrosimProcess>(std::vector<std::string>{"--rate", "20"});
  com1 = std::make_unique<testing_support::ScopedEnvVar>("QUORREL_COM1", sim->Device());
  prompts.whileShown = [&](const ScriptedPrompts::Shown& shown) {
    if (shown.text == kEarlierSession) std::filesystem::remove_all(log);
  };
  prompts.QueueAnswer(true);
  session.Start();
  prompts.whileShown = nullptr;
  EXPECT_FALSE(session.m_recording);
  EXPECT_FALSE(reader.ThreadRunning());
  EXPECT_EQ(reader.Shared().Size(), 0);
  ASSERT_EQ(prompts.All().size(), 2u);
  const std::string text = prompts.All()[1].text;
  EXPECT_EQ(text.rfind(kMoveFailedText, 0), 0u) << text;
  EXPECT_NE(text.find(std::strerror(ENOENT)), std::string::npos) << text;
  EXPECT_EQ(prompts.All()[1].caption, "Ошибка");
  EXPECT_EQ(host.events, (Events{"exchange in"}));  // no timer, no button
}

// Start, timed save, Stop, Start again in the same folder, then a folder
// choice: the calls to the dialog in their order, and the numbering.
TEST_F(SessionControlTest, StartSaveStopStartInOrder) {
  session.m_comment = "first";
  StartSession();
  EXPECT_EQ(host.events, (Events{"exchange in", "arm 2 300000", "disable 2", "disable 1", "enable 1029"}));
  EXPECT_EQ(ReadFileBytes(log + "/dirinfo"), "first");
  EXPECT_EQ(session.m_lastSaved, nullptr);

  ASSERT_TRUE(WaitForUnsavedReadings());
  host.events.clear();
  session.OnTimer(kSaveTimer);
  host.NoteTimer();
  EXPECT_TRUE(host.events.empty());  // stopped while writing, then the period again
  EXPECT_EQ(session.TimerPeriod(kSaveTimer), 300000);
  EXPECT_FALSE(File("0000").empty());

  ASSERT_TRUE(WaitForUnsavedReadings());
  host.events.clear();
  session.Stop();
  host.NoteTimer();
  EXPECT_FALSE(session.m_recording);
  EXPECT_FALSE(reader.ThreadRunning());
  // The last save, then the timer stopped for good.
  EXPECT_EQ(host.events, (Events{"enable 2", "enable 1", "disable 1029", "kill 2"}));
  EXPECT_FALSE(File("0001").empty());
  EXPECT_EQ(reader.Shared().Size(), 0);
  EXPECT_EQ(session.m_lastSaved, nullptr);
  EXPECT_TRUE(Exists(dir.Path("conf.cnfg")));

  // Again in the same folder: no question, the numbering goes on.
  session.m_comment = "second";
  session.Start();
  ASSERT_TRUE(session.m_recording);
  EXPECT_EQ(ReadFileBytes(log + "/dirinfo"), "second");
  ASSERT_TRUE(WaitForUnsavedReadings());
  session.Stop();
  EXPECT_FALSE(File("0002").empty());
  EXPECT_TRUE(prompts.All().empty());

  // After a folder choice (the same folder) the numbering starts again, and
  // "0000" raises the question: No ends Start before the comment.
  session.BeginFolderChoice();
  EXPECT_FALSE(session.m_startedOnce);
  prompts.QueueAnswer(false);
  session.m_comment = "third";
  session.m_settings.savingPath = log;
  host.events.clear();
  session.Start();
  EXPECT_FALSE(session.m_recording);
  EXPECT_EQ(host.events, Events{"exchange in"});
  ASSERT_EQ(prompts.All().size(), 1u);
  EXPECT_EQ(prompts.All()[0].text, kEarlierSession);
  EXPECT_EQ(prompts.All()[0].caption, "Предупреждение");
  EXPECT_EQ(prompts.All()[0].icon, platform::MessageIcon::Exclamation);
  EXPECT_EQ(ReadFileBytes(log + "/dirinfo"), "second");

  // Yes: the earlier session's files move, unchanged, into a subfolder named
  // after its start, the message says where, and the new one starts at "0000".
  const std::string firstFile = File("0000");
  const std::string lastFile = File("0002");
  const std::string aside = "previous-2006-03-07_09-05-00";
  prompts.Clear();
  prompts.QueueAnswer(true);
  session.Start();
  ASSERT_TRUE(session.m_recording);
  EXPECT_EQ(ReadFileBytes(log + "/dirinfo"), "third");
  EXPECT_EQ(Files(log), (std::vector<std::string>{"dirinfo", aside}));
  EXPECT_EQ(Files(log + "/" + aside), (std::vector<std::string>{"0000", "0001", "0002", "dirinfo"}));
  EXPECT_EQ(ReadFileBytes(log + "/" + aside + "/0000"), firstFile);
  EXPECT_EQ(ReadFileBytes(log + "/" + aside + "/0002"), lastFile);
  EXPECT_EQ(ReadFileBytes(log + "/" + aside + "/dirinfo"), "second");
  ASSERT_EQ(prompts.All().size(), 2u);
  EXPECT_EQ(prompts.All()[1].text, std::string(kMovedAsideText) + " " + log + "/" + aside);
  ASSERT_TRUE(WaitForUnsavedReadings());
  session.Stop();
  EXPECT_NE(File("0000"), firstFile);
  EXPECT_FALSE(Exists(log + "/0001"));
}

// A folder chosen during a session is for the next Start: the running
// session's saves, the last one included, stay in its own folder.
TEST_F(SessionControlTest, FolderChosenDuringASessionAppliesFromTheNextStart) {
  std::filesystem::create_directories(dir.Path("other"));
  StartSession();
  session.m_settings.savingPath = dir.Path("other");
  session.BeginFolderChoice();
  ASSERT_EQ(::chdir(dir.Path("other").c_str()), 0);  // as the chooser leaves it
  ASSERT_TRUE(WaitForUnsavedReadings());
  session.OnTimer(kSaveTimer);
  ASSERT_TRUE(WaitForUnsavedReadings());
  session.Stop();
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path("other")));
  EXPECT_FALSE(File("0000").empty());
  EXPECT_FALSE(File("0001").empty());
  EXPECT_TRUE(prompts.All().empty());
}

// Closing during a session: the thread ends, the buttons go back, the last
// save runs, the timer stops, the controls are taken over, conf.cnfg and
// the registry are written, and the dialog ends.
TEST_F(SessionControlTest, CloseDuringASessionInOrder) {
  StartSession();
  ASSERT_TRUE(WaitForUnsavedReadings());
  std::filesystem::remove(dir.Path("config/Quorrel/Quorrel.reg"));
  host.events.clear();
  session.m_settings.minT = 700;
  session.Close();
  EXPECT_FALSE(session.m_recording);
  EXPECT_FALSE(reader.ThreadRunning());
  EXPECT_EQ(host.events, (Events{"enable 1", "disable 1029", "enable 2", "kill 2", "exchange in", "end"}));
  EXPECT_FALSE(File("0000").empty());
  EXPECT_EQ(ReadFileBytes(dir.Path("conf.cnfg")), settings::SettingsFileBytes(session.m_settings));
  EXPECT_EQ(Registry().Query("MinT")->dword, 700u);
  EXPECT_TRUE(prompts.All().empty());
}

// A timed save that fails says so, with the error caption; the last save at
// Stop asks Retry or Cancel, and Cancel alone lets the readings go.
TEST_F(SessionControlTest, FailedSavesAreReported) {
  StartSession();
  ASSERT_TRUE(WaitForUnsavedReadings());
  std::filesystem::create_directory(log + "/0000");
  session.OnTimer(kSaveTimer);
  ASSERT_EQ(prompts.All().size(), 1u);
  // The second line names the file and the reason.
  EXPECT_EQ(prompts.All()[0].text, std::string(kSaveFailedText) + "\n0000: " + kNotAFileInTheWayText);
  EXPECT_EQ(prompts.All()[0].caption, "Ошибка");
  EXPECT_EQ(prompts.All()[0].icon, platform::MessageIcon::Error);

  prompts.Clear();
  prompts.QueueAnswer(true);   // Retry: fails again
  prompts.QueueAnswer(false);  // Cancel
  host.events.clear();
  session.Stop();
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{kLastSaveFailedText, kLastSaveFailedText}));
  EXPECT_EQ(reader.Shared().Size(), 0);
  host.NoteTimer();
  EXPECT_EQ(host.events.back(), "kill 2");
  EXPECT_TRUE(std::filesystem::is_directory(log + "/0000"));
}

namespace {

// The one folder made under the rescue root, and its files.
std::string OnlyRescueFolder(const std::string& root) {
  std::vector<std::string> folders;
  if (std::filesystem::is_directory(root))
    for (const auto& e : std::filesystem::directory_iterator(root)) folders.push_back(e.path());
  EXPECT_EQ(folders.size(), 1u);
  return folders.empty() ? std::string() : folders[0];
}

}  // namespace

// A signal leaves nobody to answer: the last save that fails asks nothing and
// writes the readings into a new folder under $XDG_STATE_HOME/quorrel, made
// 0700, in the log format; the program then ends as usual.
TEST_F(SessionControlTest, LastSaveThatFailsUnattendedGoesToTheRescueFolder) {
  testing_support::ScopedEnvVar state("XDG_STATE_HOME", dir.Path("state"));
  HoldLogFolder();
  session.m_comment = "Печь 3";
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0, 250), 1.0);
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 10), 2.0);
  std::filesystem::remove_all(log);
  session.EndUnattended();
  session.Close();
  EXPECT_TRUE(prompts.All().empty());
  EXPECT_EQ(host.events.back(), "end");
  const std::string rescue = OnlyRescueFolder(dir.Path("state/quorrel"));
  EXPECT_EQ(Files(rescue), (std::vector<std::string>{"0000", "dirinfo"}));
  EXPECT_EQ(ReadFileBytes(rescue + "/0000"), "7.3.2006 9:5:0\r\n0.25 1\r\n10 2\r\n");
  EXPECT_EQ(ReadFileBytes(rescue + "/dirinfo"), platform::Utf8ToCp1251("Печь 3"));
  struct stat st {};
  ASSERT_EQ(::stat(dir.Path("state/quorrel").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(rescue.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// The Retry/Cancel question that a signal closes is no Cancel: the readings
// go to the rescue folder. Only the user's own Cancel drops them.
TEST_F(SessionControlTest, QuestionClosedByASignalRescuesTheReadings) {
  testing_support::ScopedEnvVar state("XDG_STATE_HOME", dir.Path("state"));
  HoldLogFolder();
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 1), 1.0);
  std::filesystem::create_directory(log + "/0000");
  prompts.whileShown = [&](const ScriptedPrompts::Shown& shown) {
    if (shown.question) session.EndUnattended();  // the signal arrives while it is open
  };
  prompts.QueueAnswer(false);  // rejected
  session.Stop();
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{kLastSaveFailedText}));
  const std::string rescue = OnlyRescueFolder(dir.Path("state/quorrel"));
  EXPECT_EQ(ReadFileBytes(rescue + "/0000"), "7.3.2006 9:5:1\r\n0 1\r\n");
  EXPECT_EQ(reader.Shared().Size(), 0);
}

// Past "9999": the user's Cancel of the name at the last save is asked
// about again (it saved nothing); with nobody to ask, the next free name.
TEST_F(SessionControlTest, AfterFile9999TheLastSaveIsNeverTakenAsDone) {
  testing_support::ScopedEnvVar state("XDG_STATE_HOME", dir.Path("state"));
  HoldLogFolder();
  session.m_fileNumber = 10000;
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 1), 1.0);
  host.names = {std::nullopt, std::string("named")};
  prompts.QueueAnswer(true);  // Retry after the name was cancelled
  session.Stop();
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{kLastSaveFailedText}));
  EXPECT_EQ(File("named"), "7.3.2006 9:5:0\r\n1 1\r\n");

  // A signal rejects the name dialog: the save takes "10000", the next
  // free name, itself ("10000" is taken here, so "10001").
  Push(MakeSystemTime(2006, 3, 7, 9, 6, 1), 2.0);
  WriteFileBytes(log + "/10000", "kept");
  host.names = {std::nullopt};
  host.whileAsking = [&] { session.EndUnattended(); };
  prompts.Clear();
  EXPECT_TRUE(session.SaveReadings());
  EXPECT_EQ(File("10001"), "7.3.2006 9:5:0\r\n61 2\r\n");
  EXPECT_EQ(File("10000"), "kept");
  EXPECT_TRUE(prompts.All().empty());
  EXPECT_FALSE(std::filesystem::exists(dir.Path("state")));
}

TEST_F(SessionControlTest, NotesGoToTheFolderAtOnceAndWaitWhileTheyCannot) {
  EXPECT_EQ(session.AddNote("before the session"), SessionControl::NoteOutcome::NoSession);
  std::filesystem::create_directory(log + "/notes");  // in the way for now
  StartSession();
  prompts.Clear();
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 6, 1, 250));
  EXPECT_EQ(session.AddNote("загрузка\tшихты"), SessionControl::NoteOutcome::Waiting);
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 6, 2, 0));
  EXPECT_EQ(session.AddNote("вторая"), SessionControl::NoteOutcome::Waiting);
  ASSERT_FALSE(prompts.Texts().empty());
  EXPECT_EQ(prompts.Texts()[0].rfind(kNoteFailedText, 0), 0u) << prompts.Texts()[0];
  EXPECT_NE(prompts.Texts()[0].find("notes: Is a directory"), std::string::npos) << prompts.Texts()[0];
  EXPECT_EQ(session.Status().notesWaiting, 2u);
  // Both on the graph already, in order.
  ASSERT_EQ(session.Notes().size(), 2u);
  EXPECT_EQ(session.Notes()[0].text, "загрузка шихты");

  // The refresh tick tries again once the way is clear; nothing lost, nothing doubled.
  std::filesystem::remove(log + "/notes");
  session.OnTimer(kRefreshTimer);
  EXPECT_EQ(session.Status().notesWaiting, 0u);
  EXPECT_EQ(File("notes"),
            "2006-03-07T09:06:01.250+00:00\tзагрузка шихты\n2006-03-07T09:06:02.000+00:00\tвторая\n");
  EXPECT_EQ(session.AddNote("   "), SessionControl::NoteOutcome::Empty);
  EXPECT_EQ(session.AddNote("третья"), SessionControl::NoteOutcome::Written);
  EXPECT_EQ(std::count(host.events.begin(), host.events.end(), "notes"), 3);
  session.Stop();
  EXPECT_EQ(session.AddNote("after Stop"), SessionControl::NoteOutcome::NoSession);
  // The data files do not take the notes for readings: the viewer's reading of
  // the folder is as before, and the notes file reads whole.
  EXPECT_EQ(logformat::ParseNotes(File("notes")).notes.size(), 3u);
}

TEST_F(SessionControlTest, LimitsFileAtStartAndTheAlarmFromTheReadings) {
  session.m_settings.alarmLimits = logformat::AlarmLimits{990.0, std::nullopt};
  sim = std::make_unique<testing_support::PyrosimProcess>(
      std::vector<std::string>{"--rate", "20", "--constant", "12732"});  // 1000.0 °C
  com1 = std::make_unique<testing_support::ScopedEnvVar>("QUORREL_COM1", sim->Device());
  session.Start();
  ASSERT_TRUE(session.m_recording) << ::testing::PrintToString(prompts.Texts());
  EXPECT_EQ(File("limits"), "high 990\n");
  // Changed settings do not move the running session's limits.
  session.m_settings.alarmLimits = {};
  EXPECT_EQ(session.SessionLimits(), (logformat::AlarmLimits{990.0, std::nullopt}));

  // The readings are stamped by the manual clock: it moves 200 ms a round.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int i = 0;
       session.Status().alarm == limits::Alarm::None && std::chrono::steady_clock::now() < deadline; ++i) {
    clock.Set(MakeSystemTime(2006, 3, 7, 9, 5 + (1 + i / 5) / 60, (1 + i / 5) % 60, (i % 5) * 200));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    session.OnTimer(kRefreshTimer);
  }
  EXPECT_EQ(session.Status().alarm, limits::Alarm::High);
  EXPECT_EQ(std::count(host.events.begin(), host.events.end(), "limit 1 990.0"), 1);
  session.Stop();
  EXPECT_EQ(session.Status().alarm, limits::Alarm::None);

  // The next Start of this recording has no limits: the file names none.
  session.Start();
  ASSERT_TRUE(session.m_recording);
  EXPECT_EQ(File("limits"), "");
  session.Stop();
}

}  // namespace monitor
