// The command line of the four programs, run as built.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/cmdline/command_line.h"
#include "tests/support/process_run.h"

namespace {

using testing_support::ProcessRun;

// Runs program with args; with display false, no window system can be
// reached: no X or Wayland display and no platform plug-in chosen.
ProcessRun Start(const char* program, const QStringList& args, bool display, const QString& dir = {}) {
  // The environment is a copy of this process's own, so paths and the rest still reach the
  // program; only the display variables and any platform choice are taken out.
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    env.remove(QString::fromLatin1(name));
  // With display true only the offscreen platform comes back, which lets Qt start without a
  // screen; with false no display can be reached, so a test that passes without one shows that
  // path never needs a window system.
  if (display) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(env);
  if (!dir.isEmpty()) process.setWorkingDirectory(dir);
  ProcessRun run;
  // The return value of RunToEnd is not looked at: each test judges the run by the exit code and
  // the output it finds in run.
  testing_support::RunToEnd(process, QString::fromLatin1(program), args, 60000, run);
  return run;
}

// name is the word the help and version text must carry; path is the executable that is run.
struct Program {
  const char* name;
  const char* path;
};
// The four programs, whose paths are given by macros.
const Program kPrograms[] = {{"Quorrel", QUORREL_PATH},
                             {"Solvanta", SOLVANTA_PATH},
                             {"solvanta-cli", SOLVANTA_CLI_PATH},
                             {"pyrosim", PYROSIM_PATH}};

TEST(CommandLine, HelpAndVersionNeedNoDisplay) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    // Both spellings must give the same answer: exit 0, nothing on stderr, and a text naming the
    // program and its --version switch.
    for (const char* ask : {"--help", "-h"}) {
      const ProcessRun help = Start(p.path, {QString::fromLatin1(ask)}, false);
      EXPECT_EQ(help.exitCode, 0) << help.err;
      EXPECT_NE(help.out.find(p.name), std::string::npos) << help.out;
      EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
      // Compared as text, since p.path is a plain pointer; only Solvanta's help must list
      // --follow.
      if (p.path == std::string(SOLVANTA_PATH)) {
        EXPECT_NE(help.out.find("--follow"), std::string::npos);
      }
      EXPECT_EQ(help.err, "");
    }
    const ProcessRun version = Start(p.path, {QStringLiteral("--version")}, false);
    EXPECT_EQ(version.exitCode, 0) << version.err;
    // The expected line is the name, one space, the version from QUORREL_TEST_VERSION and a
    // newline, the last two joined as string literals; any other word or a missing newline fails.
    EXPECT_EQ(version.out, std::string(p.name) + " " QUORREL_TEST_VERSION "\n");
  }
}

// Each case is a usage error: an unknown switch or command, a positional argument too many, a
// value given to a switch, or a value the program refuses; each one must exit 64 with nothing on
// stdout.
TEST(CommandLine, UsageErrorsExit64WithTheReason) {
  const struct {
    const char* program;
    QStringList args;
  } cases[] = {
      {QUORREL_PATH, {QStringLiteral("--bogus")}},
      {QUORREL_PATH, {QStringLiteral("somefile")}},  // takes no arguments
      {SOLVANTA_PATH, {QStringLiteral("--bogus")}},
      {SOLVANTA_PATH, {QStringLiteral("a"), QStringLiteral("b")}},  // one folder at most
      {SOLVANTA_PATH, {QStringLiteral("--follow=a")}},              // a switch: the folder comes apart
      {SOLVANTA_CLI_PATH, {QStringLiteral("render"), QStringLiteral("x"), QStringLiteral("--scale=9")}},
      {SOLVANTA_CLI_PATH, {QStringLiteral("nonsense")}},
      {PYROSIM_PATH, {QStringLiteral("--rate=0")}},
      {PYROSIM_PATH, {QStringLiteral("--bogus")}},
  };
  // Found before a display is needed: the same with and without one.
  for (const bool display : {true, false}) {
    // Each case runs once with the offscreen platform and once with none, so the exit code cannot
    // depend on whether a window system was reachable.
    for (const auto& c : cases) {
      SCOPED_TRACE(c.program + (" " + c.args.join(QLatin1Char(' ')).toStdString()) +
                   (display ? "" : ", no display"));
      const ProcessRun run = Start(c.program, c.args, display);
      EXPECT_EQ(run.exitCode, 64) << run.err;
      EXPECT_EQ(run.out, "");
      // Searching for sage matches both usage and Usage, so the case of the usage text that
      // follows the reason is left open.
      EXPECT_NE(run.err.find("sage"), std::string::npos) << run.err;  // the usage follows the reason
    }
  }
  // Qt's own options are no usage error, and a bad one is caught as early.
  for (const char* program : {QUORREL_PATH, SOLVANTA_PATH}) {
    // A bare -platform is one of Qt's options with its value missing; with no display it must
    // still give 64 and name the option.
    const ProcessRun missing = Start(program, {QStringLiteral("-platform")}, false);
    EXPECT_EQ(missing.exitCode, 64) << missing.err;
    EXPECT_NE(missing.err.find("-platform needs a value"), std::string::npos) << missing.err;
  }
}

// Calls platform::ReadCommandLine directly instead of running a program: info takes two options of
// its own and one FOLDER, while windowless names no positional argument or option, ends in false,
// and is refused Qt's options below.
TEST(CommandLine, TheCheckKnowsQtsOptionsAndTheProgramsOwn) {
  const platform::CommandLineOption options[] = {{"start", nullptr, "start at once"},
                                                 {"device", "PATH", "the device"}};
  const platform::ProgramInfo info{"prog", "1", "Does things.", "FOLDER", "a folder", options};
  const platform::ProgramInfo windowless{"tool", "1", "Does things.", nullptr, nullptr, {}, false};
  // The program's name is put first, as in argv, so each args list holds only what a user would
  // type.
  const auto read = [](const platform::ProgramInfo& i, QStringList args) {
    args.prepend(QStringLiteral("prog"));
    return platform::ReadCommandLine(args, i);
  };
  // Accepted lines: Qt's options with a separate value, in one or two dashes, or with =, a lone Qt
  // switch, -- ending the options so a word starting with a dash is positional, and the program's
  // own option given inline or separately.
  const QStringList good[] = {
      {},
      {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("f")},
      {QStringLiteral("--platform"), QStringLiteral("xcb"), QStringLiteral("-style=fusion"),
       QStringLiteral("-reverse")},
      {QStringLiteral("-display"), QStringLiteral(":1"), QStringLiteral("-qwindowgeometry"),
       QStringLiteral("100x100+0+0"), QStringLiteral("--"), QStringLiteral("-a folder")},
      {QStringLiteral("--start"), QStringLiteral("--device=/dev/ttyUSB0")},
      {QStringLiteral("--device"), QStringLiteral("/dev/ttyS0"), QStringLiteral("f")},
  };
  for (const QStringList& args : good) {
    const platform::CommandLine line = read(info, args);
    // An exit code that is not set means the line was taken.
    EXPECT_FALSE(line.exitCode) << args.join(QLatin1Char(' ')).toStdString();
  }
  // Qt's options are read past and do not show up among the positional arguments: only log is
  // left.
  const platform::CommandLine line =
      read(info, {QStringLiteral("--device=/dev/x"), QStringLiteral("--start"), QStringLiteral("-platform"),
                  QStringLiteral("offscreen"), QStringLiteral("log")});
  EXPECT_TRUE(line.Has("start"));
  EXPECT_EQ(line.options.at("device"), QStringLiteral("/dev/x"));
  EXPECT_EQ(line.positional, QStringList{QStringLiteral("log")});
  // After --, a word starting with a dash is kept exactly as given, space included.
  EXPECT_EQ(read(info, {QStringLiteral("--"), QStringLiteral("-a folder")}).positional,
            QStringList{QStringLiteral("-a folder")});

  // Refused lines: unknown options, a second positional, a value missing or given to a switch,
  // -platform without a value or with an inline one, a value on a Qt switch, and a program option
  // with one dash.
  const QStringList bad[] = {
      {QStringLiteral("--bogus")},
      {QStringLiteral("-x")},
      {QStringLiteral("a"), QStringLiteral("b")},
      {QStringLiteral("--device")},
      {QStringLiteral("--start=yes")},
      {QStringLiteral("-platform")},
      {QStringLiteral("-platform=xcb")},  // Qt takes it only as two arguments
      {QStringLiteral("-reverse=1")},
      {QStringLiteral("-start")},  // the program's own options take two dashes
  };
  for (const QStringList& args : bad) {
    EXPECT_EQ(read(info, args).exitCode, platform::kExitUsage) << args.join(QLatin1Char(' ')).toStdString();
  }
  // A program without a window system takes none of Qt's options.
  EXPECT_EQ(read(windowless, {QStringLiteral("-platform"), QStringLiteral("xcb")}).exitCode,
            platform::kExitUsage);
  // windowless names no positional argument, so any one is a usage error.
  EXPECT_EQ(read(windowless, {QStringLiteral("x")}).exitCode, platform::kExitUsage);
}

// --help-all is --help with the options Qt takes for the windowed programs.
TEST(CommandLine, HelpAllAddsQtsOptions) {
  for (const char* program : {QUORREL_PATH, SOLVANTA_PATH}) {
    SCOPED_TRACE(program);
    const ProcessRun help = Start(program, {QStringLiteral("--help")}, false);
    const ProcessRun all = Start(program, {QStringLiteral("--help-all")}, false);
    EXPECT_EQ(all.exitCode, 0);
    EXPECT_EQ(help.out.find("-platform"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--help-all"), std::string::npos) << help.out;
    // --help-all must start with exactly the --help text, so Qt's options can only come after it.
    EXPECT_EQ(all.out.substr(0, help.out.size()), help.out);
    // Qt's options are listed in the forms Qt reads them: a separate NAME or DISPLAY, =STYLE
    // inline, or no value at all.
    for (const char* qt : {"-platform NAME", "-style=STYLE", "-display DISPLAY", "-reverse"}) {
      EXPECT_NE(all.out.find(qt), std::string::npos) << qt << "\n" << all.out;
    }
  }
}

// Each command of solvanta-cli has its own help: its usage line and options.
TEST(CommandLine, EachCommandOfTheCompanionHasItsOwnHelp) {
  // Each command with the options its help must show; info has none to check.
  const struct {
    const char* command;
    std::vector<const char*> options;
  } commands[] = {{"csv", {"--iso", "--elapsed", "--output FILE"}},
                  {"events", {"--above", "--below", "--rate-window", "--hold", "--min-hold", "--json"}},
                  {"info", {}},
                  {"render", {"--scale", "--start", "--size", "--cursor", "--output FILE.png"}}};
  for (const auto& c : commands) {
    for (const char* ask : {"--help", "-h"}) {
      SCOPED_TRACE(std::string(c.command) + " " + ask);
      const ProcessRun run =
          Start(SOLVANTA_CLI_PATH,
                {QString::fromLatin1(c.command), QStringLiteral("x"), QString::fromLatin1(ask)}, false);
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_EQ(run.err, "");
      // rfind from position 0 only finds the text at the very start, so this checks that the
      // output begins with the command's usage line.
      EXPECT_EQ(run.out.rfind(std::string("usage: solvanta-cli ") + c.command + " FOLDER", 0), 0u) << run.out;
      for (const char* option : c.options) EXPECT_NE(run.out.find(option), std::string::npos) << option;
      // No other command's usage may appear, so each command prints its own help alone.
      for (const auto& other : commands) {
        if (other.command != c.command) {
          EXPECT_EQ(run.out.find(std::string("solvanta-cli ") + other.command), std::string::npos);
        }
      }
    }
  }
  // Without a command, --help gives the global usage naming COMMAND.
  const ProcessRun global = Start(SOLVANTA_CLI_PATH, {QStringLiteral("--help")}, false);
  EXPECT_EQ(global.out.rfind("usage: solvanta-cli COMMAND", 0), 0u) << global.out;
}

// Writes a folder log holding one data file 0000 with a header line and three readings, then
// renders it with every value in --name=value form; exit 0 and the PNG on disk show the inline
// forms were read as separate ones would be.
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
