#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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
  return testing_support::RunSolvantaCli(args, dir, {{"TZ", testing_support::kLoaderCaseZone}});
}

std::string ExpectedCsv(const std::vector<Reading>& readings) {
  std::string csv = "time,temperature\n";
  char line[128];
  for (const Reading& r : readings) {
    const auto& t = r.time;
    std::snprintf(line, sizeof line, "%04u-%02u-%02u %02u:%02u:%02u.%03u,%.10g\n",
                  unsigned{t.wYear}, unsigned{t.wMonth}, unsigned{t.wDay}, unsigned{t.wHour},
                  unsigned{t.wMinute}, unsigned{t.wSecond}, unsigned{t.wMilliseconds},
                  r.temperature);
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
  const CliRun run = Cli(dir_.path(), {"csv", "some/log/"});
  EXPECT_EQ(run.out, ExpectedCsv(c.readings));
  switch (c.end) {
    case LoaderCase::End::Complete:
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_EQ(run.err, "");
      break;
    case LoaderCase::End::FormatError:
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_NE(run.err.find("Неверный формат"), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("some/log/" + c.failedFile), std::string::npos) << run.err;
      break;
    case LoaderCase::End::CalendarError:
      EXPECT_EQ(run.exitCode, 3);
      EXPECT_NE(run.err.find(c.failedFile), std::string::npos) << run.err;
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, CliCaseTest,
                         ::testing::ValuesIn(testing_support::LoaderCases()),
                         [](const auto& info) { return info.param.name; });

class CliTest : public ::testing::Test {
 protected:
  CliTest() {
    MakeFolder(dir_.Path("logs/2006-03-05"),
               {{"0000", "5.3.2006 14:7:9\r\n0 1234.5\r\n1.5 1240.1\r\n"},
                {"0001", "5.3.2006 14:12:9\r\n0.25 1250.5\r\n"}});
  }
  TempDir dir_;
};

TEST_F(CliTest, TemperaturesInTenSignificantDigits) {
  MakeFolder(dir_.Path("t"), {{"0000", "5.3.2006 14:7:9\r\n0 1e-5\r\n0 123456789012\r\n"
                                       "0 -273.2\r\n0 0.1\r\n0 6280.3\r\n0 1.5e300\r\n"
                                       "0 -inf\r\n0 nan\r\n0 -0\r\n"}});
  const CliRun run = Cli(dir_.path(), {"csv", dir_.Path("t")});
  EXPECT_EQ(run.exitCode, 0);
  const auto at = [](double t) { return testing_support::R(2006, 3, 5, 14, 7, 9, 0, t); };
  EXPECT_EQ(run.out, ExpectedCsv({at(1e-5), at(123456789012), at(-273.2), at(0.1), at(6280.3),
                                  at(1.5e300), at(-INFINITY), at(NAN), at(-0.0)}));
}

TEST_F(CliTest, OutputFileInsteadOfStandardOutput) {
  const CliRun run = Cli(dir_.Path("logs"), {"csv", "-o", "../out.csv", "2006-03-05"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(testing_support::ReadFileBytes(dir_.Path("out.csv")),
            "time,temperature\n"
            "2006-03-05 14:07:09.000,1234.5\n"
            "2006-03-05 14:07:10.500,1240.1\n"
            "2006-03-05 14:12:09.250,1250.5\n");

  const CliRun bad = Cli(dir_.path(), {"csv", "logs/2006-03-05", "-o", dir_.Path("none/out.csv")});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("none/out.csv"), std::string::npos) << bad.err;
}

TEST_F(CliTest, InfoSummarisesTheFolder) {
  const CliRun run = Cli(dir_.path(), {"info", "logs/2006-03-05"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out,
            "header: 5.3.2006 14:7:9\n"
            "start: 2006-03-05 14:07:09\n"
            "end: 2006-03-05 14:12:09.250\n"
            "files: 2\n"
            "readings: 3\n"
            "min: 1234.5\n"
            "max: 1250.5\n"
            "mean: 1241.7\n");

  MakeFolder(dir_.Path("bad"), {{"0000", "05.3.2006 14:7:9\r\n1 1\r\n"}});
  const CliRun bad = Cli(dir_.path(), {"info", "bad"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.out,
            "header: 05.3.2006 14:7:9\nstart: -\nend: -\nfiles: 0\nreadings: 0\n"
            "min: -\nmax: -\nmean: -\n");
}

// The files before the one with a rejected date still count, as their readings do.
TEST_F(CliTest, InfoAfterARejectedHeaderDateCountsTheFilesBefore) {
  MakeFolder(dir_.Path("late"), {{"0000", "5.3.2006 14:7:9\r\n1 1\r\n"},
                                 {"0001", "1.1.3001 0:0:0\r\n1 2\r\n"}});
  const CliRun run = Cli(dir_.path(), {"info", "late"});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.out,
            "header: 5.3.2006 14:7:9\nstart: 2006-03-05 14:07:09\nend: 2006-03-05 14:07:10.000\n"
            "files: 1\nreadings: 1\nmin: 1\nmax: 1\nmean: 1\n");
}

TEST_F(CliTest, NotALogFolderExits4) {
  MakeFolder(dir_.Path("plain"), {{"0001", "5.3.2006 14:7:9\r\n1 1\r\n"}});
  for (const char* path : {"plain", "missing", "logs/2006-03-05/0000", "logs"}) {
    for (const char* command : {"csv", "info"}) {
      const CliRun run = Cli(dir_.path(), {command, path});
      EXPECT_EQ(run.exitCode, 4) << command << ' ' << path;
      EXPECT_EQ(run.out, "") << command << ' ' << path;
      EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
    }
  }
}

TEST_F(CliTest, UsageErrorsExit64) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"render"}, {"csv"}, {"csv", "-o"}, {"csv", "a", "b"}, {"csv", "--wrong", "a"},
      {"info"}, {"info", "a", "b"}};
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
