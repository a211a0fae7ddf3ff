// Recording sessions end to end: the real main dialog on the simulated
// pyrometer, saving every second, with the faults a log folder can meet.
#include <sys/stat.h>

#include <QApplication>
#include <QTimer>
#include <filesystem>

#include "monitor/ui/file_name_dlg.h"
#include "platform/cp1251.h"
#include "tests/monitor/ui/log_check.h"
#include "tests/monitor/ui/monitor_fixture.h"

namespace testing_support {
namespace {

const std::string kSaveFailed = "Не удалось сохранить данные";

class RecordingTest : public MonitorFixture {
 protected:
  std::string Log() const { return dir.Path("log"); }
  std::string LogFile(const std::string& name) const { return Log() + "/" + name; }

  // Opens the dialog on the simulator with a one-second save interval and
  // starts a session in the log folder.
  void StartSession() {
    RunPyrosim({"--rate", "20"});
    OpenDialog();
    dlg->m_settingsDlg.m_timeBetweenSaving = 1;
    SetText(1003, Log());
    Click(1);
    ASSERT_TRUE(dlg->m_session.m_recording);
    startMs = PortOpenedMs();
  }
  // dirinfo is written just before the port opens; frames sent earlier are
  // discarded with the port's old input.
  int64_t PortOpenedMs() const {
    struct stat st {};
    EXPECT_EQ(::stat(LogFile("dirinfo").c_str(), &st), 0);
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
  }
  void StopSession() {
    stopMs = NowMs();
    Click(1029);
    ASSERT_FALSE(dlg->m_session.m_recording);
  }
  int Count(const std::string& text) {
    int n = 0;
    for (const auto& shown : prompts.All()) n += shown.text == text ? 1 : 0;
    return n;
  }

  int64_t startMs = 0;
  int64_t stopMs = 0;
};

TEST_F(RecordingTest, EveryReadingLandsInExactlyOneFile) {
  prompts.QueueAnswer(true);  // create the missing folder
  RunPyrosim({"--rate", "20"});
  OpenDialog();
  dlg->m_settingsDlg.m_timeBetweenSaving = 1;
  SetText(1003, Log());
  SetComment("Печь 3\nобразец \"A\"");
  Click(1);
  ASSERT_TRUE(dlg->m_session.m_recording);
  startMs = PortOpenedMs();
  ASSERT_EQ(prompts.All().size(), 1u);
  EXPECT_EQ(prompts.All()[0].text, "Папка, которую вы задали не существует. Хотите ли вы её создать?");
  EXPECT_EQ(prompts.All()[0].caption, "Quorrel");
  EXPECT_EQ(ReadFileBytes(LogFile("dirinfo")),
            platform::Utf8ToCp1251("Печь 3\r\r\nобразец \"A\""));
  EXPECT_FALSE(Enabled(1));
  EXPECT_TRUE(Enabled(1029));
  EXPECT_FALSE(Enabled(2));

  ASSERT_TRUE(WaitFor([&] { return Exists(LogFile("0002")); }));
  EXPECT_FALSE(Text(1026).empty());  // the current temperature, "%f"
  EXPECT_NE(Text(1026).find('.'), std::string::npos);
  StopSession();
  EXPECT_TRUE(Enabled(1));
  EXPECT_FALSE(Enabled(1029));
  EXPECT_TRUE(Enabled(2));
  EXPECT_FALSE(dlg->m_reader.ThreadRunning());

  std::vector<std::string> names;
  for (int n = 0; Exists(LogFile(logformat::DataFileName(n))); ++n) names.push_back(logformat::DataFileName(n));
  ASSERT_GE(names.size(), 4u);  // three timed saves and the one at Stop
  EXPECT_EQ(prompts.All().size(), 1u);
  sim->Stop();
  ExpectEverySentReadingOnce(ReadDataFiles(Log(), names), ReadPyrosimLog(SimLog()), startMs, stopMs);
}

TEST_F(RecordingTest, FilesThatCannotBeWrittenLoseNothing) {
  std::filesystem::create_directories(LogFile("0001"));          // cannot be created
  // A link planted under a file's name is not followed: that file cannot be created.
  WriteFileBytes(dir.Path("precious"), "keep me");
  std::filesystem::create_symlink(dir.Path("precious"), LogFile("0002"));
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return Exists(LogFile("0004")); }));
  StopSession();
  EXPECT_EQ(Count(kSaveFailed), 2);
  sim->Stop();

  std::vector<std::string> names{"0000"};
  for (int n = 3; Exists(LogFile(logformat::DataFileName(n))); ++n) names.push_back(logformat::DataFileName(n));
  const std::vector<LoggedReading> logged = ReadDataFiles(Log(), names);
  ExpectEverySentReadingOnce(logged, ReadPyrosimLog(SimLog()), startMs, stopMs);
  // "0003" holds the readings of both failed saves, counted from the later period start.
  const std::string third = ReadFileBytes(LogFile("0003"));
  EXPECT_NE(third.find("\r\n-"), std::string::npos) << third;
  EXPECT_EQ(ReadFileBytes(dir.Path("precious")), "keep me");
}

TEST_F(RecordingTest, RemovedFolderReportsEverySaveAndGetsNothing) {
  std::filesystem::create_directories(Log());
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return Exists(LogFile("0000")); }));
  std::filesystem::remove_all(Log());
  ASSERT_TRUE(WaitFor([&] { return Count(kSaveFailed) >= 2; }));
  StopSession();
  // The last save fails too, and says so: its readings go with the buffer.
  EXPECT_GE(Count(kSaveFailed), 3);
  for (const auto& shown : prompts.All()) {
    EXPECT_EQ(shown.text, kSaveFailed);
    EXPECT_EQ(shown.caption, "Ошибка");
    EXPECT_EQ(shown.icon, platform::MessageIcon::Error);
  }
  // Nothing was written anywhere else.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
    const std::string name = e.path().filename();
    EXPECT_FALSE(name.size() == 4 && std::isdigit(static_cast<unsigned char>(name[0])))
        << e.path();
  }
}

TEST_F(RecordingTest, AfterFile9999EachSaveAsksForAName) {
  std::filesystem::create_directories(Log());
  // Answers for the file-name dialog, in turn; nullopt is Cancel.
  std::vector<std::optional<std::string>> answers{"extra", std::nullopt, "", "later", "last"};
  size_t asked = 0;
  QTimer answerer;
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    auto* nameDlg = qobject_cast<CFileNameDlg*>(QApplication::activeModalWidget());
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
  dlg->m_session.m_recorder.m_fileNumber = 9999;
  ASSERT_TRUE(WaitFor([&] { return asked >= 4; }));
  StopSession();  // the last save asks as well
  EXPECT_EQ(asked, 5u);
  EXPECT_EQ(Count(kSaveFailed), 1);  // the empty name
  EXPECT_EQ(dlg->m_session.m_recorder.m_fileNumber, 10000);
  sim->Stop();

  for (const char* name : {"9999", "extra", "later", "last"}) EXPECT_TRUE(Exists(LogFile(name))) << name;
  EXPECT_FALSE(Exists(LogFile("10000")));
  ExpectEverySentReadingOnce(ReadDataFiles(Log(), {"9999", "extra", "later", "last"}),
                             ReadPyrosimLog(SimLog()), startMs, stopMs);
}

}  // namespace
}  // namespace testing_support
