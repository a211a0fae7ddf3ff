#pragma once
#include <gtest/gtest.h>

#include <QProcess>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct CliRun {
  int exitCode = -1;  // also when the program did not finish normally
  std::string out;
  std::string err;
};

// Runs the built solvanta-cli with args in dir (empty: here), with env added
// to this process's environment; waits up to two minutes.
inline CliRun RunSolvantaCli(const std::vector<std::string>& args, const std::string& dir,
                             const std::vector<std::pair<std::string, std::string>>& env) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const auto& [name, value] : env) environment.insert(QString::fromStdString(name), QString::fromStdString(value));
  process.setProcessEnvironment(environment);
  if (!dir.empty()) process.setWorkingDirectory(QString::fromStdString(dir));
  QStringList list;
  for (const auto& a : args) list << QString::fromStdString(a);
  process.start(QStringLiteral(SOLVANTA_CLI_PATH), list);
  CliRun run;
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
    ADD_FAILURE() << "solvanta-cli did not finish normally";
    process.kill();
    process.waitForFinished();
    return run;
  }
  run.exitCode = process.exitCode();
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return run;
}

}  // namespace testing_support
