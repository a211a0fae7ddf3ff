#pragma once
#include <QProcess>
#include <QStringList>
#include <string>

namespace testing_support {

// What a finished program gave back.
struct ProcessRun {
  int exitCode = -1;  // also when the program did not finish normally
  std::string out;
  std::string err;
};

// Starts program with args on process, whose environment and folder the
// caller has set, and waits up to timeoutMs for it. False, with the program
// killed, when it did not finish normally in time; run then keeps exit code -1.
inline bool RunToEnd(QProcess& process, const QString& program, const QStringList& args, int timeoutMs,
                     ProcessRun& run) {
  process.start(program, args);
  if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
    process.kill();
    process.waitForFinished();
    return false;
  }
  run.exitCode = process.exitCode();
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return true;
}

}  // namespace testing_support
