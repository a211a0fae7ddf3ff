// The command line of the four programs, run as built.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "tests/support/process_run.h"

namespace {

using testing_support::ProcessRun;

// Runs program with args; with display false, no window system can be
// reached: no X or Wayland display and no platform plug-in chosen.
ProcessRun Start(const char* program, const QStringList& args, bool display, const QString& dir = {}) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    env.remove(QString::fromLatin1(name));
  if (display) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(env);
  if (!dir.isEmpty()) process.setWorkingDirectory(dir);
  ProcessRun run;
  testing_support::RunToEnd(process, QString::fromLatin1(program), args, 60000, run);
  return run;
}

struct Program {
  const char* name;
  const char* path;
};
const Program kPrograms[] = {{"Quorrel", QUORREL_PATH},
                             {"Solvanta", SOLVANTA_PATH},
                             {"solvanta-cli", SOLVANTA_CLI_PATH},
                             {"pyrosim", PYROSIM_PATH}};

TEST(CommandLine, HelpAndVersionNeedNoDisplay) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    for (const char* ask : {"--help", "-h"}) {
      const ProcessRun help = Start(p.path, {QString::fromLatin1(ask)}, false);
      EXPECT_EQ(help.exitCode, 0) << help.err;
      EXPECT_NE(help.out.find(p.name), std::string::npos) << help.out;
      EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
      EXPECT_EQ(help.err, "");
    }
    const ProcessRun version = Start(p.path, {QStringLiteral("--version")}, false);
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, std::string(p.name) + " " QUORREL_TEST_VERSION "\n");
  }
}

TEST(CommandLine, UsageErrorsExit64WithTheReason) {
  const struct {
    const char* program;
    QStringList args;
  } cases[] = {
      {QUORREL_PATH, {QStringLiteral("--bogus")}},
      {QUORREL_PATH, {QStringLiteral("somefile")}},  // takes no arguments
      {SOLVANTA_PATH, {QStringLiteral("--bogus")}},
      {SOLVANTA_PATH, {QStringLiteral("a"), QStringLiteral("b")}},  // one folder at most
      {SOLVANTA_CLI_PATH, {QStringLiteral("render"), QStringLiteral("x"), QStringLiteral("--scale=9")}},
      {SOLVANTA_CLI_PATH, {QStringLiteral("nonsense")}},
      {PYROSIM_PATH, {QStringLiteral("--rate=0")}},
      {PYROSIM_PATH, {QStringLiteral("--bogus")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + (" " + c.args.join(QLatin1Char(' ')).toStdString()));
    const ProcessRun run = Start(c.program, c.args, true);
    EXPECT_EQ(run.exitCode, 64) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("sage"), std::string::npos) << run.err;  // the usage follows the reason
  }
}

TEST(CommandLine, InlineValuesAreTakenLikeSeparateOnes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString log = dir.filePath(QStringLiteral("log"));
  ASSERT_TRUE(QDir().mkpath(log));
  QFile data(log + QStringLiteral("/0000"));
  ASSERT_TRUE(data.open(QIODevice::WriteOnly));
  data.write("16.12.2026 10:0:0\r\n0 900\r\n30 910\r\n60 905\r\n");
  data.close();
  const QString png = dir.filePath(QStringLiteral("a.png"));
  const ProcessRun run = Start(SOLVANTA_CLI_PATH,
                               {QStringLiteral("render"), log, QStringLiteral("--output=") + png,
                                QStringLiteral("--scale=3"), QStringLiteral("--size=200x100")},
                               false);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(QFile::exists(png));
}

}  // namespace
