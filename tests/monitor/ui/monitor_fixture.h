#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "monitor/gui/quorrel_dlg.h"
#include "platform/registry_file.h"
#include "tests/support/pyrosim_process.h"
#include "tests/support/qt_application.h"
#include "tests/support/scoped_env_var.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

// The real main dialog in a temporary world: the registry under a temporary
// XDG_CONFIG_HOME, the program started in <tmp>/start, COM1 on the simulated
// pyrometer when one runs, every message and question through ScriptedPrompts.
class MonitorFixture : public ::testing::Test {
 protected:
  MonitorFixture() {
    std::filesystem::create_directories(StartDir());
    EXPECT_EQ(::chdir(StartDir().c_str()), 0);
  }
  ~MonitorFixture() override {
    dlg.reset();  // ends a running reader thread before the simulator goes
    sim.reset();
  }

  std::string StartDir() const { return dir.Path("start"); }
  std::string RegPath() const { return dir.Path("config/Quorrel/Quorrel.reg"); }
  platform::RegistryKey Registry() const {
    return *platform::RegistryKey::Open(RegPath(), "HKEY_CURRENT_USER\\SOFTWARE\\Quorrel");
  }

  // Runs the simulator (frames sent are logged to SimLog()) and points COM1 at it.
  void RunPyrosim(std::vector<std::string> args = {}) {
    args.insert(args.end(), {"--log", SimLog()});
    sim = std::make_unique<PyrosimProcess>(args);
    com1 = std::make_unique<ScopedEnvVar>("QUORREL_COM1", sim->Device());
  }
  std::string SimLog() const { return dir.Path("sent.log"); }

  // Constructs and shows the dialog: it initialises and reads the registry.
  void OpenDialog() {
    dlg = std::make_unique<monitor::CQuorrelDlg>(prompts);
    dlg->show();
  }

  template <typename T = QWidget>
  T* Control(int id) {
    T* control = dlg->findChild<T*>(QStringLiteral("id%1").arg(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
  }
  void Click(int id) { Control<QPushButton>(id)->click(); }
  bool Enabled(int id) { return Control(id)->isEnabled(); }
  void SetText(int id, const std::string& text) {
    Control<QLineEdit>(id)->setText(QString::fromStdString(text));
  }
  std::string Text(int id) { return Control<QLineEdit>(id)->text().toStdString(); }
  void SetComment(const std::string& text) {
    Control<QPlainTextEdit>(1005)->setPlainText(QString::fromStdString(text));
  }

  // Runs the event loop (timers, saves) until pred holds; false on time-out.
  static bool WaitFor(const std::function<bool()>& pred, int timeoutMs = 20000) {
    return QTest::qWaitFor(pred, timeoutMs);
  }
  // Readings newer than the last save are in the buffer: the next save,
  // the last one at Stop included, writes a file.
  bool HasUnsavedReadings() {
    dlg->m_reader.Lock();
    const monitor::ReadingBuffer& buffer = dlg->m_reader.Shared();
    const bool some = buffer.Size() > 0 && buffer.At(0) != dlg->m_session.m_lastSaved;
    dlg->m_reader.Unlock();
    return some;
  }
  static bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
  }

  TempDir dir;
  ScopedEnvVar xdg{"XDG_CONFIG_HOME", dir.Path("config")};
  CurrentDirGuard cwd;
  ScriptedPrompts prompts;
  std::unique_ptr<PyrosimProcess> sim;
  std::unique_ptr<ScopedEnvVar> com1;
  std::unique_ptr<monitor::CQuorrelDlg> dlg;
};

}  // namespace testing_support
