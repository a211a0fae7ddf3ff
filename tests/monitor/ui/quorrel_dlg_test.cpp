// What only the main dialog does around the session rules, through its real
// controls: the stored settings shown, the exchange, Esc and the close box
// and the settings moments.
#include <sys/resource.h>
#include <unistd.h>

#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include "logformat/logformat.h"
#include "monitor/core/settings/settings_store.h"
#include "monitor/gui/close_on_signals.h"
#include "platform/cp1251.h"
#include "tests/monitor/ui/monitor_fixture.h"

namespace testing_support {
namespace {

class QuorrelDlgTest : public MonitorFixture {
 protected:
  std::string Log() const { return dir.Path("log"); }
  std::string LogFile(const std::string& name) const { return Log() + "/" + name; }

  // Waits until readings have reached the shared buffer, so that Stop has
  // something to save.
  void WaitForReadings() {
    ASSERT_TRUE(WaitFor([&] {
      dlg->m_reader.Lock();
      const bool some = dlg->m_reader.Shared().Size() > 0;
      dlg->m_reader.Unlock();
      return some;
    }));
  }
  void ExpectIdleButtons() {
    EXPECT_TRUE(Enabled(1));
    EXPECT_FALSE(Enabled(1029));
    EXPECT_TRUE(Enabled(2));
  }
  void StoreRegistry(const std::string& lines) {
    std::filesystem::create_directories(dir.Path("config/Quorrel"));
    WriteFileBytes(RegPath(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Quorrel]\n" + lines);
  }
};

TEST_F(QuorrelDlgTest, InitialisationShowsTheStoredSettings) {
  StoreRegistry(
      "\"BaudRate\"=dword:00004b00\n\"PortNumber\"=dword:00000002\n"
      "\"TimeBetweenSaving\"=dword:0000003c\n\"SavingPath\"=\"/data/logs/061214A0\"\n"
      "\"MinT\"=dword:00000064\n\"MaxT\"=dword:00000384\n");
  OpenDialog();
  EXPECT_TRUE(prompts.All().empty());
  EXPECT_EQ(Text(1003), "/data/logs/");
  EXPECT_EQ(Text(1024), "100");
  EXPECT_EQ(Text(1025), "900");
  EXPECT_EQ(dlg->m_session.m_settings.baudRate, 19200);
  EXPECT_EQ(dlg->m_session.m_settings.portNumber, 2);
  EXPECT_EQ(dlg->m_session.m_settings.timeBetweenSaving, 60);
  EXPECT_EQ(dlg->m_session.m_startDir, StartDir());
  EXPECT_EQ(dlg->windowTitle(), "Quorrel");
  ExpectIdleButtons();
}

// "Yes" to creating a folder that then cannot be made says which and why.
// Start with no room left for the reader thread's stack: the user is told,
// and the session does not show as running.
TEST_F(QuorrelDlgTest, ReaderThreadThatCannotStartIsReported) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' own memory does not fit under an address-space limit";
#endif
  RunPyrosim({"--rate", "20"});
  std::filesystem::create_directories(Log());
  OpenDialog();
  SetText(1003, Log());
  {
    // A few MiB above what the process maps now: too little for a thread's stack.
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    rlimit tight{now + (4 << 20), saved.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    // The C library reuses the stacks of threads that have ended.
    bool probeStarted = false;
    try {
      std::thread([] {}).join();
      probeStarted = true;
    } catch (const std::system_error&) {
    }
    if (probeStarted) {
      setrlimit(RLIMIT_AS, &saved);
      GTEST_SKIP() << "a thread stack is left from an earlier test in this process";
    }
    Click(1);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &saved), 0);
  }
  EXPECT_FALSE(dlg->m_session.m_recording);
  EXPECT_FALSE(dlg->m_reader.ThreadRunning());
  ExpectIdleButtons();
  ASSERT_EQ(prompts.All().size(), 1u);
  EXPECT_EQ(prompts.All()[0].text, "Не удалось запустить чтение порта, запись не начата.");
  EXPECT_EQ(prompts.All()[0].caption, "Ошибка");
  // The port was given back: a later Start gets it.
  Click(1);
  EXPECT_TRUE(dlg->m_session.m_recording);
  Click(1029);
}

TEST_F(QuorrelDlgTest, StartStopsAtAFieldThatIsNotANumber) {
  std::filesystem::create_directories(Log());
  OpenDialog();
  std::filesystem::remove(RegPath());
  SetText(1003, Log());
  SetText(1024, "warm");
  Click(1);
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{platform::kEnterIntegerText});
  EXPECT_FALSE(dlg->m_session.m_recording);
  EXPECT_FALSE(Exists(RegPath()));  // stopped before the settings were stored
  EXPECT_FALSE(Exists(LogFile("dirinfo")));
  ExpectIdleButtons();
}

TEST_F(QuorrelDlgTest, DeviceChosenInTheSettingsIsUsedUnlessTheEnvironmentNamesOne) {
  RunPyrosim({"--rate", "20"});
  StoreRegistry("\"PortNumber\"=dword:00000002\n\"DevicePath2\"=\"" + sim->Device() + "\"\n");
  std::filesystem::create_directories(Log());
  OpenDialog();
  dlg->m_session.m_settings.timeBetweenSaving = 1;
  SetText(1003, Log());
  {
    ScopedEnvVar over("QUORREL_COM2", dir.Path("elsewhere"));
    Click(1);
    EXPECT_FALSE(dlg->m_session.m_recording);
    ASSERT_EQ(prompts.Texts(), std::vector<std::string>{"Не удалось открыть порт!\n" + dir.Path("elsewhere") +
                                                        ": " + std::strerror(ENOENT)});
  }
  prompts.Clear();
  ScopedEnvVar unset("QUORREL_COM2", nullptr);
  Click(1);
  ASSERT_TRUE(dlg->m_session.m_recording) << ::testing::PrintToString(prompts.Texts());
  WaitForReadings();
  Click(1029);
  EXPECT_FALSE(ReadFileBytes(LogFile("0000")).empty());
  EXPECT_TRUE(prompts.All().empty());
  // Kept for the next run.
  EXPECT_EQ(Registry().Query("DevicePath2")->text, sim->Device());
}

// While a session runs the status line names the folder and what was saved;
// after Stop the temperature box keeps the last reading greyed and the
// device line says the recording stopped.
TEST_F(QuorrelDlgTest, StatusLinesAndTheLastReadingAfterStop) {
  RunPyrosim({"--rate", "20"});
  ScopedEnvVar com1("QUORREL_COM1", sim->Device());
  std::filesystem::create_directories(Log());
  OpenDialog();
  SetText(1003, Log());
  Click(1);
  ASSERT_TRUE(dlg->m_session.m_recording);
  auto* temperature = Control<QLineEdit>(1026);
  const QColor live = temperature->palette().color(QPalette::Text);
  ASSERT_TRUE(WaitFor([&] { return !Text(1026).empty(); }));
  auto* session = Control<QLabel>(1031);
  ASSERT_TRUE(WaitFor([&] { return session->toolTip().startsWith(QStringLiteral("Папка: ")); }));
  EXPECT_TRUE(session->toolTip().contains(QString::fromStdString(Log()))) << session->toolTip().toStdString();
  EXPECT_TRUE(Control<QLabel>(1030)->toolTip().isEmpty());  // the pyrometer answers

  Click(1029);
  EXPECT_FALSE(Text(1026).empty());  // the last reading stays
  EXPECT_NE(temperature->palette().color(QPalette::Text), live);
  EXPECT_TRUE(Control<QLabel>(1030)->toolTip().startsWith(QStringLiteral("Запись остановлена")));
  EXPECT_TRUE(session->toolTip().contains(QStringLiteral("последнее сохранение")))
      << session->toolTip().toStdString();
}

TEST_F(QuorrelDlgTest, ClosingDuringASessionSavesAndEnds) {
  RunPyrosim({"--rate", "20"});
  std::filesystem::create_directories(Log());
  OpenDialog();
  SetText(1003, Log());
  Click(1);
  ASSERT_TRUE(dlg->m_session.m_recording);
  WaitForReadings();

  // Esc while recording is ignored: the reader thread must not outlive the dialog.
  QTest::keyClick(dlg.get(), Qt::Key_Escape);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_TRUE(dlg->m_session.m_recording);

  SetText(1024, "700");  // the close box takes the edits over
  dlg->close();
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(dlg->result(), QDialog::Rejected);
  EXPECT_FALSE(dlg->m_reader.ThreadRunning());
  EXPECT_FALSE(ReadFileBytes(LogFile("0000")).empty());
  EXPECT_EQ(ReadFileBytes(StartDir() + "/conf.cnfg"), monitor::settings::SettingsFileBytes(dlg->m_session.m_settings));
  EXPECT_EQ(Registry().Query("MinT")->dword, 700u);
  EXPECT_TRUE(prompts.All().empty());
}

// A termination signal while a modal dialog is open over the main one ends
// that dialog first, then runs the close box's steps: the last save included.
TEST_F(QuorrelDlgTest, SignalDuringAModalDialogClosesLikeTheCloseBox) {
  RunPyrosim({"--rate", "20"});
  std::filesystem::create_directories(Log());
  OpenDialog();
  monitor::CloseOnSignals closeOnSignals(*dlg);
  SetText(1003, Log());
  Click(1);
  ASSERT_TRUE(dlg->m_session.m_recording);
  WaitForReadings();

  QTimer::singleShot(100, [] { std::raise(SIGTERM); });
  EXPECT_EQ(dlg->m_settingsDlg.exec(), QDialog::Rejected);
  ASSERT_TRUE(WaitFor([&] { return !dlg->isVisible(); }));
  EXPECT_FALSE(dlg->m_reader.ThreadRunning());
  EXPECT_FALSE(ReadFileBytes(LogFile("0000")).empty());
  EXPECT_EQ(ReadFileBytes(StartDir() + "/conf.cnfg"), monitor::settings::SettingsFileBytes(dlg->m_session.m_settings));
}

// A pop-up menu open when the signal comes (the dialog's right-click menu)
// is closed too: its loop would keep the program from ending.
TEST_F(QuorrelDlgTest, SignalDuringAPopUpMenuClosesIt) {
  OpenDialog();
  monitor::CloseOnSignals closeOnSignals(*dlg);
  QMenu menu(dlg.get());
  menu.addAction(QStringLiteral("About"));
  QTimer::singleShot(100, [] { std::raise(SIGTERM); });
  menu.exec(dlg->mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(WaitFor([&] { return !dlg->isVisible(); }));
}

TEST_F(QuorrelDlgTest, StoresAreWrittenAtTheirMoments) {
  RunPyrosim({"--rate", "20"});
  std::filesystem::create_directories(Log());
  OpenDialog();
  const std::string conf = StartDir() + "/conf.cnfg";
  ASSERT_TRUE(Exists(RegPath()));  // the defaults written back
  EXPECT_FALSE(Exists(conf));
  // Which of the two stores an action wrote.
  const auto written = [&](const std::function<void()>& action) {
    std::filesystem::remove(RegPath());
    std::filesystem::remove(conf);
    action();
    return std::make_pair(Exists(RegPath()), Exists(conf));
  };

  const auto settingsOk = [&] {
    QTimer::singleShot(0, &dlg->m_settingsDlg,
                       [&] { dlg->m_settingsDlg.findChild<QPushButton*>("id1")->click(); });
    Click(1000);
  };
  EXPECT_EQ(written(settingsOk), std::make_pair(false, true));
  SetText(1003, Log());
  EXPECT_EQ(written([&] { Click(1); }), std::make_pair(true, false));
  ASSERT_TRUE(dlg->m_session.m_recording);
  EXPECT_EQ(written([&] { Click(1029); }), std::make_pair(false, true));

  // Cancel writes the members as they stand, not what was typed since.
  SetText(1003, dir.Path("typed"));
  EXPECT_EQ(written([&] { Click(2); }), std::make_pair(true, false));
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(Registry().Query("SavingPath")->text, Log());

  // The close box writes both, the edits taken over; conf.cnfg goes to the
  // folder that was current when the dialog initialised.
  ASSERT_EQ(::chdir(StartDir().c_str()), 0);
  OpenDialog();
  SetText(1003, dir.Path("typed"));
  EXPECT_EQ(written([&] { dlg->close(); }), std::make_pair(true, true));
  EXPECT_EQ(Registry().Query("SavingPath")->text, dir.Path("typed"));
  EXPECT_TRUE(prompts.All().empty());
}

}  // namespace
}  // namespace testing_support
