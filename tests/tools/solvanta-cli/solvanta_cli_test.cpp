/*
 * Runs the built solvanta-cli as a child process over log folders made on disk, and checks its
 * stdout, stderr, exit code and output files. A parameterised suite feeds every shared loader case
 * to csv and to each command, expecting exit 0, 2 or 3 according to how the load ends. The fixed
 * tests cover number formatting, output files, the autumn clock change, info's figures, exit 4 for
 * what is not a log folder, exit 64 for usage errors, scans that stop early, unreadable folders,
 * memory limits, sparse files and all-or-nothing outputs. CliWith runs the program as the user
 * nobody through setpriv when the test runs as root, optionally under an address-space limit.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/solvanta-cli/run_cli.h"
#include "tests/viewer/data/loader_cases.h"

namespace {

using testing_support::CliRun;
using testing_support::LoaderCase;
using testing_support::MakeFolder;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

// Runs the built program in dir with TZ set for the loader cases.
CliRun Cli(const std::string& dir, const std::vector<std::string>& args) {
  // The program runs inside dir, so relative folder and output paths resolve from there. TZ
  // matches the zone in which the loader cases' expected times were computed.
  return testing_support::RunSolvantaCli(args, dir, {{"TZ", testing_support::kLoaderCaseZone}});
}

// Builds the exact text the csv command should print. The %.10g format gives ten significant
// digits, so 1234.5 prints as "1234.5" and 123456789012 as "1.23456789e+11".
std::string ExpectedCsv(const std::vector<Reading>& readings) {
  std::string csv = "time,temperature\n";
  char line[128];
  for (const Reading& r : readings) {
    const auto& t = r.time;
    // A wHour of 65535 marks a reading that was never placed in the calendar. Its row keeps an
    // empty time field and only the temperature.
    if (t.wHour == 65535) {  // not placed in the calendar: no time to write
      std::snprintf(line, sizeof line, ",%.10g\n", r.temperature);
      csv += line;
      continue;
    }
    // Fields are zero-padded with three-digit milliseconds, for example 2006-03-05 14:07:10.500.
    std::snprintf(line, sizeof line, "%04u-%02u-%02u %02u:%02u:%02u.%03u,%.10g\n", unsigned{t.wYear},
                  unsigned{t.wMonth}, unsigned{t.wDay}, unsigned{t.wHour}, unsigned{t.wMinute},
                  unsigned{t.wSecond}, unsigned{t.wMilliseconds}, r.temperature);
    csv += line;
  }
  return csv;
}

class CliCaseTest : public ::testing::TestWithParam<LoaderCase> {
 protected:
  TempDir dir_;
};

// Readings loaded before an error are written all the same.
TEST_P(CliCaseTest, CsvOfEveryLoaderCase) {
  const LoaderCase& c = GetParam();
  MakeFolder(dir_.Path("some/log"), c.files);
  // The trailing slash in "some/log/" is kept in the file names the error message prints, as
  // checked below.
  const CliRun run = Cli(dir_.path(), {"csv", "some/log/"});
  EXPECT_EQ(run.out, ExpectedCsv(c.readings));
  switch (c.end) {
    case LoaderCase::End::Complete:
      EXPECT_EQ(run.exitCode, 0);
      // Only the numbered files the scan did not reach are spoken of.
      EXPECT_TRUE(run.err.empty() || run.err.find("numbered files not read") != std::string::npos) << run.err;
      break;
    case LoaderCase::End::FormatError:
      EXPECT_EQ(run.exitCode, 2);
      // The format error text is in Russian and names the failing file by the folder path exactly
      // as given.
      EXPECT_NE(run.err.find("Неверный формат"), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("some/log/" + c.failedFile), std::string::npos) << run.err;
      break;
    case LoaderCase::End::CalendarError:
      EXPECT_EQ(run.exitCode, 3);
      EXPECT_NE(run.err.find(c.failedFile), std::string::npos) << run.err;
      break;
  }
}

// Every command ends with the status the folder's load calls for, and none
// aborts, whatever the folder holds.
TEST_P(CliCaseTest, EveryCommandExitsWithTheLoadsStatus) {
  const LoaderCase& c = GetParam();
  MakeFolder(dir_.Path("log"), c.files);
  // How the load ends decides the exit code: 0 when complete, 2 for a format error, 3 for a
  // calendar error.
  const int expected = c.end == LoaderCase::End::Complete ? 0 : c.end == LoaderCase::End::FormatError ? 2 : 3;
  // The options are chosen so that each command parses them without a usage error. That way, any
  // non-zero code comes from the load.
  const std::vector<std::vector<std::string>> commands = {
      {"csv", "log"},
      {"csv", "log", "--iso", "--elapsed"},
      {"events", "log", "--above", "1005", "--below", "2", "--rate-window", "1", "--hold", "2", "--band",
       "1"},
      {"events", "log", "--json", "--above", "1,1005", "--hold", "1450", "--band", "0.4", "--min-hold", "0"},
      {"info", "log"},
      {"render", "log", "-o", "plot.png", "--size", "200x120", "--cursor", "1"},
  };
  for (const auto& args : commands) {
    const CliRun run = Cli(dir_.path(), args);
    EXPECT_EQ(run.exitCode, expected) << args[0] << " " << args.size() << "\n" << run.err;
    // render writes its picture to plot.png and may print nothing. Every other command must print
    // something even when the load fails.
    if (args[0] != "render") {
      EXPECT_FALSE(run.out.empty()) << args[0];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, CliCaseTest, ::testing::ValuesIn(testing_support::LoaderCases()),
                         [](const auto& info) { return info.param.name; });

class CliTest : public ::testing::Test {
 protected:
  // "0000" holds readings at 14:07:09 and 14:07:10.500. The header of "0001" restarts the clock at
  // 14:12:09, so its reading at 0.25 s falls at 14:12:09.250.
  CliTest() {
    MakeFolder(dir_.Path("logs/2006-03-05"), {{"0000", "5.3.2006 14:7:9\r\n0 1234.5\r\n1.5 1240.1\r\n"},
                                              {"0001", "5.3.2006 14:12:9\r\n0.25 1250.5\r\n"}});
  }
  TempDir dir_;
};

TEST_F(CliTest, TemperaturesInTenSignificantDigits) {
  // All readings are at offset 0, so each row has the same time. The values run from tiny to huge,
  // with the infinities, NaN and negative zero.
  MakeFolder(dir_.Path("t"), {{"0000",
                               "5.3.2006 14:7:9\r\n0 1e-5\r\n0 123456789012\r\n"
                               "0 -273.2\r\n0 0.1\r\n0 6280.3\r\n0 1.5e300\r\n"
                               "0 -inf\r\n0 nan\r\n0 -0\r\n"}});
  const CliRun run = Cli(dir_.path(), {"csv", dir_.Path("t")});
  EXPECT_EQ(run.exitCode, 0);
  const auto at = [](double t) { return testing_support::R(2006, 3, 5, 14, 7, 9, 0, t); };
  EXPECT_EQ(run.out, ExpectedCsv({at(1e-5), at(123456789012), at(-273.2), at(0.1), at(6280.3), at(1.5e300),
                                  at(-INFINITY), at(NAN), at(-0.0)}));
}

TEST_F(CliTest, OutputFileInsteadOfStandardOutput) {
  // -o comes before the folder here. "../out.csv" is resolved from logs, so the file lands in the
  // temp dir, and nothing goes to stdout.
  const CliRun run = Cli(dir_.Path("logs"), {"csv", "-o", "../out.csv", "2006-03-05"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(testing_support::ReadFileBytes(dir_.Path("out.csv")),
            "time,temperature\n"
            "2006-03-05 14:07:09.000,1234.5\n"
            "2006-03-05 14:07:10.500,1240.1\n"
            "2006-03-05 14:12:09.250,1250.5\n");

  // A missing output directory exits 1, and the message names the path.
  const CliRun bad = Cli(dir_.path(), {"csv", "logs/2006-03-05", "-o", dir_.Path("none/out.csv")});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("none/out.csv"), std::string::npos) << bad.err;
}

// Across the hour the clocks go back, the ISO times stay distinct and in order.
TEST_F(CliTest, CsvWithIsoTimesAndElapsedSeconds) {
  // On 29.10.2006 this zone's clocks go back at 03:00 summer time. The header 2:30 is read as the
  // summer instant (+02:00). 1800 s later it is 02:00+01:00, and 3600.25 s later it is
  // 02:30:00.250+01:00. Plain times repeat and step back, while the ISO times stay in order.
  MakeFolder(dir_.Path("autumn"), {{"0000", "29.10.2006 2:30:0\r\n0 900\r\n1800 950\r\n3600.25 1000\r\n"}});
  const CliRun run = Cli(dir_.path(), {"csv", "--iso", "autumn", "--elapsed"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "time,temperature,elapsed\n"
            "2006-10-29T02:30:00.000+02:00,900,0.000\n"
            "2006-10-29T02:00:00.000+01:00,950,1800.000\n"
            "2006-10-29T02:30:00.250+01:00,1000,3600.250\n");
  EXPECT_EQ(Cli(dir_.path(), {"csv", "autumn", "--elapsed"}).out,
            "time,temperature,elapsed\n"
            "2006-10-29 02:30:00.000,900,0.000\n"
            "2006-10-29 02:00:00.000,950,1800.000\n"
            "2006-10-29 02:30:00.250,1000,3600.250\n");
}

TEST_F(CliTest, InfoSummarisesTheFolder) {
  const CliRun run = Cli(dir_.path(), {"info", "logs/2006-03-05"});
  EXPECT_EQ(run.exitCode, 0);
  // The mean is (1234.5 + 1240.1 + 1250.5) / 3 = 1241.7. The duration is 14:07:09 to 14:12:09.250
  // = 300.25 s. The rate is (1250.5 − 1234.5) / 300.25 × 60 ≈ 3.1973 °C/min. The step of 298.75 s
  // is longer than 3 × 1.5 s, so it counts as one gap.
  EXPECT_EQ(run.out,
            "header: 5.3.2006 14:7:9\n"
            "start: 2006-03-05 14:07:09\n"
            "end: 2006-03-05 14:12:09.250\n"
            "files: 2\n"
            "readings: 3\n"
            "min: 1234.5\n"
            "max: 1250.5\n"
            "mean: 1241.7\n"
            "duration: 300.250 s\n"
            "mean rate: 3.197335554 °C/min\n"
            "gaps: 1 (steps back in time or longer than 3 × 1.500 s, the median step)\n");

  // A day written with a leading zero is a format error: exit 2, the header echoed as written, and
  // every figure a dash.
  MakeFolder(dir_.Path("bad"), {{"0000", "05.3.2006 14:7:9\r\n1 1\r\n"}});
  const CliRun bad = Cli(dir_.path(), {"info", "bad"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.out,
            "header: 05.3.2006 14:7:9\nstart: -\nend: -\nfiles: 0\nreadings: 0\n"
            "min: -\nmax: -\nmean: -\nduration: -\nmean rate: -\ngaps: 0\n");
}

// Temperatures that are not finite numbers are left out of the figures, as
// they are out of events' arithmetic; the readings are counted.
TEST_F(CliTest, InfoLeavesOutTemperaturesThatAreNotFinite) {
  // inf, nan and -inf are counted among the 5 readings, but min, max and mean come from 900 and
  // 910 alone.
  MakeFolder(dir_.Path("odd"),
             {{"0000", "5.3.2006 14:7:9\r\n0 900\r\n1 inf\r\n2 nan\r\n3 -inf\r\n4 910\r\n"}});
  const CliRun run = Cli(dir_.path(), {"info", "odd"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("readings: 5\nmin: 900\nmax: 910\nmean: 905\n"), std::string::npos) << run.out;
}

// The files before the one with a rejected date still count, as their readings do.
TEST_F(CliTest, InfoAfterARejectedHeaderDateCountsTheFilesBefore) {
  // Year 3001 in the second header is rejected by the calendar, so the exit is 3. The first file's
  // single reading at 14:07:10 still gives a zero duration and no rate.
  MakeFolder(dir_.Path("late"),
             {{"0000", "5.3.2006 14:7:9\r\n1 1\r\n"}, {"0001", "1.1.3001 0:0:0\r\n1 2\r\n"}});
  const CliRun run = Cli(dir_.path(), {"info", "late"});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.out,
            "header: 5.3.2006 14:7:9\nstart: 2006-03-05 14:07:09\nend: 2006-03-05 14:07:10.000\n"
            "files: 1\nreadings: 1\nmin: 1\nmax: 1\nmean: 1\nduration: 0.000 s\nmean rate: -\ngaps: 0\n");
}

TEST_F(CliTest, NotALogFolderExits4) {
  MakeFolder(dir_.Path("plain"), {{"0001", "5.3.2006 14:7:9\r\n1 1\r\n"}});
  // The cases are a folder whose numbering starts at "0001", a missing path, a data file given as
  // the folder, and a parent of log folders that has no "0000" of its own. Every command must exit
  // 4, print nothing to stdout and name the path on stderr.
  for (const char* path : {"plain", "missing", "logs/2006-03-05/0000", "logs"}) {
    for (const char* command : {"csv", "info", "events", "render"}) {
      std::vector<std::string> args = {command, path};
      if (std::string(command) == "render") args.insert(args.end(), {"-o", dir_.Path("p.png")});
      const CliRun run = Cli(dir_.path(), args);
      EXPECT_EQ(run.exitCode, 4) << command << ' ' << path;
      EXPECT_EQ(run.out, "") << command << ' ' << path;
      EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
    }
  }
}

TEST_F(CliTest, UsageErrorsExit64) {
  // The cases are no command, commands without a folder, -o without a value, two folders, an
  // unknown option, and --iso with no folder. Each must exit 64 with a message on stderr only.
  // --help exits 0 and prints the usage to stdout.
  const std::vector<std::vector<std::string>> cases = {{},
                                                       {"render"},
                                                       {"csv"},
                                                       {"csv", "-o"},
                                                       {"csv", "a", "b"},
                                                       {"csv", "--wrong", "a"},
                                                       {"csv", "--iso"},
                                                       {"info"},
                                                       {"info", "a", "b"}};
  for (const auto& args : cases) {
    const CliRun run = Cli(dir_.path(), args);
    EXPECT_EQ(run.exitCode, 64) << (args.empty() ? "" : args[0]) << ' ' << args.size();
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(run.err.empty());
  }
  const CliRun help = Cli(dir_.path(), {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("solvanta-cli csv FOLDER"), std::string::npos);
}

}  // namespace

namespace {

// Numbered files above the one where the scan ended are named on stderr;
// what was read is written as before and the exit code stays 0.
TEST_F(CliTest, FilesBeyondTheEndOfTheScanAreNamed) {
  struct Case {
    std::string what;
    std::function<void(const std::string&)> make;  // makes "0002"
  };
  const std::vector<Case> cases = {
      {"missing", [](const std::string&) {}},
      {"no date in its first line", [](const std::string& p) { WriteFileBytes(p, "1 1\r\n"); }},
      {"not a regular file", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = dir_.Path("gap " + c.what);
    const std::string file = "5.3.2006 14:7:9\r\n1 1\r\n";
    // "0002" is made per case below, so the scan stops there and reads two files. The numbered
    // files after it are listed, "0003" and "0004" as a range. "00x8" is not a numbered file, so
    // it is not listed.
    MakeFolder(
        folder,
        {{"0000", file}, {"0001", file}, {"0003", file}, {"0004", file}, {"0007", file}, {"00x8", file}});
    c.make(folder + "/0002");
    const CliRun run = Cli(dir_.path(), {"info", "gap " + c.what});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("files: 2\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "solvanta-cli: gap " + c.what + ": the scan ended at \"0002\" (" + c.what +
                           "); numbered files not read: 0003-0004, 0007\n");
  }
}

// Runs solvanta-cli as the user nobody when this is root (who may read
// anything), with an address space limit when asked.
CliRun CliWith(const std::string& dir, const std::vector<std::string>& args, rlim_t addressSpace = 0) {
  QProcess process;
  process.setWorkingDirectory(QString::fromStdString(dir));
  QStringList list;
  QString program = QStringLiteral(SOLVANTA_CLI_PATH);
  // Root bypasses permission bits, so the program is re-run through setpriv as uid and gid 65534
  // with supplementary groups cleared. "--" ends setpriv's own options.
  if (::geteuid() == 0) {
    list << QStringLiteral("--reuid=65534") << QStringLiteral("--regid=65534")
         << QStringLiteral("--clear-groups") << QStringLiteral("--") << program;
    program = QStringLiteral("/usr/bin/setpriv");
  }
  for (const auto& a : args) list << QString::fromStdString(a);
  // The modifier runs in the child after the fork and before the exec, and sets both the soft and
  // hard RLIMIT_AS. Under setpriv, the limit carries into the program it execs. A value of 0
  // leaves the limit unset.
  process.setChildProcessModifier([addressSpace] {
    if (addressSpace == 0) return;
    const rlimit limit{addressSpace, addressSpace};
    ::setrlimit(RLIMIT_AS, &limit);
  });
  CliRun run;
  if (!RunToEnd(process, program, list, 120000, run)) {
    ADD_FAILURE() << "solvanta-cli did not finish normally: " << process.readAllStandardError().toStdString();
  }
  return run;
}

// Room for the program (about 80 MB of address space) and a little more, not
// for the four million readings of the test's folder (96 MB and more).
constexpr rlim_t kOutOfMemoryLimit = rlim_t{128} << 20;

// A non-root user needs nothing more. Root needs an executable setpriv to drop its rights.
bool CanRunAsOtherUser() { return ::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) == 0; }

// A folder, or its first data file, that may not be read is not "not a log folder".
TEST_F(CliTest, FolderThatMayNotBeReadSaysPermissionDenied) {
  if (!CanRunAsOtherUser()) GTEST_SKIP() << "needs setpriv to run as an ordinary user";
  ::chmod(dir_.path().c_str(), 0755);
  const std::string file = "5.3.2006 14:7:9\r\n1 1\r\n";
  MakeFolder(dir_.Path("closed"), {{"0000", file}});
  MakeFolder(dir_.Path("locked"), {{"0000", file}});
  ::chmod(dir_.Path("closed").c_str(), 0);
  ::chmod(dir_.Path("locked").c_str(), 0755);
  ::chmod(dir_.Path("locked/0000").c_str(), 0);
  for (const char* folder : {"closed", "locked"}) {
    const CliRun run = CliWith(dir_.path(), {"csv", folder});
    EXPECT_EQ(run.exitCode, 4) << folder;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("solvanta-cli: ") + folder + ": permission denied\n");
  }
  ::chmod(dir_.Path("closed").c_str(), 0700);
}

// Memory that runs out while loading ends the program with a message and exit
// 1, not an abort.
TEST_F(CliTest, OutOfMemoryIsAMessageAndExit1) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address space limit";
#endif
  std::string lines = "5.3.2006 14:7:9\r\n";
  // Each "1 1\r\n" line is 5 bytes, so the file is about 20 MB. The message below must quote its
  // exact size, lines.size().
  for (int i = 0; i < 4000000; ++i) lines += "1 1\r\n";
  MakeFolder(dir_.Path("big"), {{"0000", lines}});
  ::chmod(dir_.path().c_str(), 0755);
  const CliRun run = CliWith(dir_.path(), {"info", "big"}, kOutOfMemoryLimit);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  // The file that did not fit is named with its size.
  EXPECT_NE(
      run.err.find("big/0000: too large for the memory left (" + std::to_string(lines.size()) + " bytes)"),
      std::string::npos)
      << run.err;
}

// Sizes are hints: a sparse 16 GiB "0001" (nothing on the disk) after a
// normal "0000" costs nothing, and the readings of "0000" are all there.
TEST_F(CliTest, SparseHugeFileAfterTheFirstCostsNothing) {
  MakeFolder(dir_.Path("sparse"), {{"0000", "5.3.2006 14:7:9\r\n0 1234.5\r\n1.5 1240.1\r\n"}});
  testing_support::WriteFileBytes(dir_.Path("sparse/0001"), "");
  // truncate grows the empty file to 16 GiB (16 << 30 bytes) without writing any data, and its
  // bytes read as zeros.
  ASSERT_EQ(::truncate(dir_.Path("sparse/0001").c_str(), off_t{16} << 30), 0);
  const CliRun csv = Cli(dir_.path(), {"csv", "sparse"});
  EXPECT_EQ(csv.exitCode, 0) << csv.err;
  EXPECT_EQ(csv.out,
            "time,temperature\n"
            "2006-03-05 14:07:09.000,1234.5\n"
            "2006-03-05 14:07:10.500,1240.1\n");
  const CliRun info = Cli(dir_.path(), {"info", "sparse"});
  EXPECT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("readings: 2"), std::string::npos) << info.out;
}

std::vector<std::string> FileNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  // Sorting makes the comparison independent of the order the directory iterator yields.
  std::sort(names.begin(), names.end());
  return names;
}

// An output is all or nothing: a load that fails, a disk that fills, a FIFO
// in its place leave what was there as it was, and nothing beside it.
TEST_F(CliTest, OutputsAreAllOrNothing) {
  // 20,000 bytes of 'x' stand for earlier outputs that each failing run must leave byte for byte.
  const std::string old(20000, 'x');
  std::filesystem::create_directory(dir_.Path("out"));
  WriteFileBytes(dir_.Path("out/old.csv"), old);
  WriteFileBytes(dir_.Path("out/old.png"), old);
  for (const char* command : {"csv", "render"}) {
    SCOPED_TRACE(command);
    const std::string target = std::string("out/old.") + (command == std::string("csv") ? "csv" : "png");
    // A missing folder exits 4 before anything is written. Neither the target nor any temporary
    // file next to it may change.
    const CliRun wrong = Cli(dir_.path(), {command, "no-such-folder", "-o", target});
    EXPECT_EQ(wrong.exitCode, 4) << wrong.err;
    EXPECT_EQ(testing_support::ReadFileBytes(dir_.Path(target)), old);
    EXPECT_EQ(FileNames(dir_.Path("out")), (std::vector<std::string>{"old.csv", "old.png"}));
  }

  // A FIFO is refused at once, without waiting for a reader.
  ASSERT_EQ(::mkfifo(dir_.Path("out/fifo").c_str(), 0600), 0);
  for (const char* command : {"csv", "render"}) {
    // Opening a FIFO for writing would block until a reader appears. The program must instead
    // refuse it with exit 1.
    const CliRun fifo = Cli(dir_.path(), {command, "logs/2006-03-05", "-o", "out/fifo"});
    EXPECT_EQ(fifo.exitCode, 1) << command;
    EXPECT_NE(fifo.err.find("out/fifo: not a regular file"), std::string::npos) << fifo.err;
  }
  std::filesystem::remove(dir_.Path("out/fifo"));

  // A full disk: a log far larger than the room left.
  std::string lines = "5.3.2006 14:7:9\r\n";
  for (int i = 0; i < 20000; ++i) lines += std::to_string(i) + " 1234.5\r\n";
  MakeFolder(dir_.Path("big"), {{"0000", lines}});
  // A 64 KiB tmpfs is mounted over out, hiding the files written earlier, so they are written
  // again inside it. The ballast then fills the disk and frees 8192 bytes, so each write can begin
  // but cannot finish.
  testing_support::SmallDisk disk(dir_.Path("out"), 64 * 1024);
  if (!disk.ok()) GTEST_SKIP() << "no tmpfs can be mounted here: " << disk.why();
  WriteFileBytes(dir_.Path("out/old.csv"), old);
  WriteFileBytes(dir_.Path("out/old.png"), old);
  testing_support::Ballast ballast(dir_.Path("out/ballast"));
  ballast.Fill();
  ballast.Free(8192);
  for (const char* command : {"csv", "render"}) {
    SCOPED_TRACE(command);
    const std::string target = std::string("out/old.") + (command == std::string("csv") ? "csv" : "png");
    // The render is 2000×1500 so that its PNG outgrows the 8 KiB left. Both commands must exit 1,
    // keep the old file, and leave nothing but the ballast beside it.
    const CliRun full2 = Cli(
        dir_.path(), command == std::string("csv")
                         ? std::vector<std::string>{"csv", "big", "-o", target}
                         : std::vector<std::string>{"render", "big", "-o", target, "--size", "2000x1500"});
    EXPECT_EQ(full2.exitCode, 1) << full2.err;
    EXPECT_EQ(testing_support::ReadFileBytes(dir_.Path(target)), old);
    EXPECT_EQ(FileNames(dir_.Path("out")), (std::vector<std::string>{"ballast", "old.csv", "old.png"}));
  }
}

}  // namespace
