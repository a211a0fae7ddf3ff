#pragma once
#include <gtest/gtest.h>

#include <QProcess>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/process_run.h"

namespace testing_support {

using CliRun = ProcessRun;

// Runs the built solvanta-cli with args in dir (empty: here), with env added
// to this process's environment; waits up to two minutes.
inline CliRun RunSolvantaCli(const std::vector<std::string>& args, const std::string& dir,
                             const std::vector<std::pair<std::string, std::string>>& env) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const auto& [name, value] : env)
    environment.insert(QString::fromStdString(name), QString::fromStdString(value));
  process.setProcessEnvironment(environment);
  if (!dir.empty()) process.setWorkingDirectory(QString::fromStdString(dir));
  QStringList list;
  for (const auto& a : args) list << QString::fromStdString(a);
  CliRun run;
  if (!RunToEnd(process, QStringLiteral(SOLVANTA_CLI_PATH), list, 120000, run)) {
    ADD_FAILURE() << "solvanta-cli did not finish normally";
  }
  return run;
}

}  // namespace testing_support
