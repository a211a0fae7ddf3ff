/*
 * Tests the events command of solvanta-cli end to end. Each test writes log folders of data files
 * built by DataFile from the logformat header and reading lines, runs the program with TZ set, and
 * compares its whole text, its JSON fields or its exit code. The fixture's firing has 1301
 * readings, one a second, whose known slopes, plateau and cooling make every crossing, rate and
 * hold exactly computable, as traced at each test. A second folder of two files ten minutes apart
 * gives a gap.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "logformat/logformat.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/solvanta-cli/run_cli.h"

namespace {

using testing_support::CliRun;
using testing_support::TempDir;

// In early March Prague is one hour ahead of UTC, which is why every time printed ends in +01:00.
constexpr const char* kZone = "Europe/Prague";

CliRun Cli(const std::vector<std::string>& args) {
  return testing_support::RunSolvantaCli(args, "", {{"TZ", kZone}});
}

// A data file: the header, then a reading every second along straight lines
// through the (seconds, temperature) corners.
std::string DataFile(const platform::SystemTime& header, const std::vector<std::pair<int, double>>& corners) {
  std::string bytes = logformat::HeaderLine(header) + std::string(logformat::kLineEnd);
  for (size_t c = 1; c < corners.size(); ++c) {
    const auto [t0, v0] = corners[c - 1];
    const auto [t1, v1] = corners[c];
    // The last second of a segment is written only for the final one, so a shared corner appears
    // once; {0, 980}, {10, 990} gives 11 readings, 980 to 990.
    for (int t = t0; t < t1 || (c + 1 == corners.size() && t == t1); ++t) {
      bytes +=
          logformat::ReadingLine(t, v0 + (v1 - v0) * (t - t0) / (t1 - t0)) + std::string(logformat::kLineEnd);
    }
  }
  return bytes;
}

// A firing: 12 °C/min with a minute at 18, a hold at 1000, cooling at
// 30 °C/min with a minute at 60.
struct EventsCliTest : ::testing::Test {
  // The corners give 12 °C/min from 0 to 200 s, 18 from 200 to 260, 12 again up to 1000 at 470 s,
  // a plateau to 1100 s, then cooling at 30, 60 from 1200 to 1260 s, and 30 down to 870 at 1300 s.
  EventsCliTest() {
    std::filesystem::create_directories(dir.Path("firing"));
    testing_support::WriteFileBytes(dir.Path("firing/0000"),
                                    DataFile(platform::MakeSystemTime(2006, 3, 5, 14, 7, 9), {{0, 900},
                                                                                              {200, 940},
                                                                                              {260, 958},
                                                                                              {470, 1000},
                                                                                              {1100, 1000},
                                                                                              {1200, 950},
                                                                                              {1260, 890},
                                                                                              {1300, 870}}));
  }
  TempDir dir;
};

TEST_F(EventsCliTest, CrossingsRatesAndHoldAsText) {
  const CliRun run = Cli(
      {"events", dir.Path("firing"), "--above", "950.05", "--below=880", "--hold", "1000", "--band", "2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "log: 2006-03-05T14:07:09.000+01:00 to 2006-03-05T14:28:49.000+01:00, 1301 readings, "
            "interval 1.000 s, 0 gaps\n"
            "above 950.05 °C: 966.400 s\n"
            "  up   2006-03-05T14:11:02.500+01:00 (233.500 s)\n"
            "  down 2006-03-05T14:27:08.900+01:00 (1199.900 s)\n"
            "below 880 °C: 20.000 s\n"
            "  down 2006-03-05T14:28:29.000+01:00 (1280.000 s)\n"
            "max heating over 60 s: 18 °C/min, 2006-03-05T14:10:29.000+01:00 (200.000 s) to "
            "2006-03-05T14:11:29.000+01:00 (260.000 s)\n"
            "max cooling over 60 s: -60 °C/min, 2006-03-05T14:27:09.000+01:00 (1200.000 s) to "
            "2006-03-05T14:28:09.000+01:00 (1260.000 s)\n"
            "holds at 1000 ± 2 °C, at least 60 s: 1\n"
            "  2006-03-05T14:14:49.000+01:00 (460.000 s) to 2006-03-05T14:25:33.000+01:00 (1104.000 s), "
            "644.000 s\n");
}

TEST_F(EventsCliTest, JsonHoldsTheSameAnswers) {
  const CliRun run = Cli({"events", dir.Path("firing"), "--json", "--above", "950.05,1000", "--rate-window",
                          "120", "--hold", "1000", "--band", "2", "--min-hold", "700"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  QJsonParseError error;
  const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << run.out;
  const QJsonObject root = json.object();
  EXPECT_EQ(root["readings"].toInt(), 1301);
  EXPECT_EQ(root["gaps"].toInt(), 0);
  EXPECT_EQ(root["first"]["time"].toString(), "2006-03-05T14:07:09.000+01:00");

  const QJsonArray thresholds = root["thresholds"].toArray();
  ASSERT_EQ(thresholds.size(), 2);
  const QJsonArray crossings = thresholds[0]["crossings"].toArray();
  ASSERT_EQ(crossings.size(), 2);
  EXPECT_EQ(crossings[0]["direction"].toString(), "up");
  EXPECT_EQ(crossings[0]["time"].toString(), "2006-03-05T14:11:02.500+01:00");
  EXPECT_DOUBLE_EQ(crossings[0]["elapsed"].toDouble(), 233.5);
  EXPECT_FALSE(crossings[0]["afterGap"].toBool());
  EXPECT_DOUBLE_EQ(crossings[1]["elapsed"].toDouble(), 1199.9);
  // EXPECT_NEAR because 1199.9 − 233.5 is not exact in floating point.
  EXPECT_NEAR(thresholds[0]["seconds"].toDouble(), 966.4, 1e-6);
  // Never strictly above its plateau.
  EXPECT_EQ(thresholds[1]["temperature"].toDouble(), 1000);
  EXPECT_TRUE(thresholds[1]["crossings"].toArray().isEmpty());
  EXPECT_EQ(thresholds[1]["seconds"].toDouble(), 0);

  // Over two minutes: one at 18 and one at 12 °C/min.
  EXPECT_EQ(root["rateWindow"].toDouble(), 120);
  // Over a 120 s window the best heating spans the minutes at 18 and 12 °C/min, (18 + 12) / 2 =
  // 15, and the best cooling those at 60 and 30, giving -45.
  EXPECT_NEAR(root["heating"]["perMinute"].toDouble(), 15, 1e-9);
  EXPECT_NEAR(root["cooling"]["perMinute"].toDouble(), -45, 1e-9);

  const QJsonArray holds = root["hold"]["holds"].toArray();
  ASSERT_EQ(holds.size(), 0) << "a hold of 644 s is shorter than 700";
  EXPECT_EQ(root["hold"]["minSeconds"].toDouble(), 700);
}

// The monitor stopped for ten minutes: the rise through 1000 happened some
// time in the gap, and is told at the first reading after it.
TEST_F(EventsCliTest, CrossingAcrossAGapIsToldAfterIt) {
  // The first file rises from 980 to 990 over 10 s, the second from 1010 to 1020 ten minutes
  // later, 22 readings in all; 1000 is crossed inside the gap, so the crossing is given at 600 s.
  const std::string folder = dir.Path("stopped");
  std::filesystem::create_directories(folder);
  testing_support::WriteFileBytes(
      folder + "/0000", DataFile(platform::MakeSystemTime(2006, 3, 5, 14, 0, 0), {{0, 980}, {10, 990}}));
  testing_support::WriteFileBytes(
      folder + "/0001", DataFile(platform::MakeSystemTime(2006, 3, 5, 14, 10, 0), {{0, 1010}, {10, 1020}}));
  const CliRun run = Cli({"events", folder, "--above", "1000", "--rate-window", "5"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // 10 °C in 10 s is 60 °C/min, and with no falling stretch the cooling is printed as -.
  EXPECT_EQ(run.out,
            "log: 2006-03-05T14:00:00.000+01:00 to 2006-03-05T14:10:10.000+01:00, 22 readings, "
            "interval 1.000 s, 1 gap\n"
            "above 1000 °C: 10.000 s\n"
            "  up   2006-03-05T14:10:00.000+01:00 (600.000 s), after a gap\n"
            "max heating over 5 s: 60 °C/min, 2006-03-05T14:00:00.000+01:00 (0.000 s) to "
            "2006-03-05T14:00:05.000+01:00 (5.000 s)\n"
            "max cooling over 5 s: -\n");

  const CliRun info = Cli({"info", folder});
  EXPECT_EQ(info.exitCode, 0);
  // The mean rate is (1020 − 980) / 610 s × 60 = 3.93442623 °C/min.
  EXPECT_NE(info.out.find("\nduration: 610.000 s\nmean rate: 3.93442623 °C/min\n"
                          "gaps: 1 (steps back in time or longer than 3 × 1.000 s, the median step)\n"),
            std::string::npos)
      << info.out;
}

// Besides a missing or extra folder and bad numbers, --hold and --band alone are refused, as is
// --min-hold without a hold; each must name the events usage on stderr.
TEST_F(EventsCliTest, UsageErrorsExit64) {
  const std::string f = dir.Path("firing");
  const std::vector<std::vector<std::string>> cases = {
      {"events"},
      {"events", f, f},
      {"events", f, "--above"},
      {"events", f, "--above", "hot"},
      {"events", f, "--above", "900,"},
      {"events", f, "--below", "nan"},
      {"events", f, "--rate-window", "0"},
      {"events", f, "--rate-window", "-5"},
      {"events", f, "--hold", "1000"},
      {"events", f, "--band", "2"},
      {"events", f, "--hold", "1000", "--band", "-1"},
      {"events", f, "--min-hold", "60"},
      {"events", f, "--wrong"},
  };
  for (const auto& args : cases) {
    const CliRun run = Cli(args);
    EXPECT_EQ(run.exitCode, 64) << args.back();
    EXPECT_EQ(run.out, "") << args.back();
    EXPECT_NE(run.err.find("usage: solvanta-cli events"), std::string::npos) << run.err;
  }
  // A folder that does not exist is not a usage error; it gives exit 4.
  EXPECT_EQ(Cli({"events", dir.Path("none")}).exitCode, 4);
}

}  // namespace
