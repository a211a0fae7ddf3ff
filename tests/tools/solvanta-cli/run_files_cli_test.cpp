// The folder's notes and limits on the command line: csv --notes, events,
// info with a span, render with notes, limits and a reference run.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <string>
#include <vector>

#include "logformat/logformat.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/solvanta-cli/run_cli.h"
#include "viewer/core/display/plot_pens.h"

namespace {

using testing_support::CliRun;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

// Runs with TZ set to Europe/Prague, so times in the notes and outputs are local to that zone: the
// note stamped 13:07:39.500Z is reported as 14:07:39.500+01:00. The empty dir runs the program in
// this process's working directory.
CliRun Cli(const std::vector<std::string>& args) {
  return testing_support::RunSolvantaCli(args, "", {{"TZ", "Europe/Prague"}});
}

// 14:07:09 local, a reading a second from 1000 °C rising a degree a second
// for 300 s.
std::string Ramp(int seconds, double from) {
  // The header comes first, then one reading for each whole second from 0 to seconds inclusive, so
  // there are seconds + 1 lines. Ramp(300, 1000) gives 301 readings from 1000 to 1300, ending at
  // 14:12:09. Ramp(10, 1020) gives 11 readings from 1020 to 1030.
  std::string bytes = logformat::HeaderLine(platform::MakeSystemTime(2006, 3, 5, 14, 7, 9)) +
                      std::string(logformat::kLineEnd);
  for (int t = 0; t <= seconds; ++t)
    bytes += logformat::ReadingLine(t, from + t) + std::string(logformat::kLineEnd);
  return bytes;
}

struct RunFilesCliTest : ::testing::Test {
  // "run" holds data, notes and limits. "plain" holds only a data file and stands for a folder
  // with neither notes nor limits, so each test can check both kinds.
  RunFilesCliTest() {
    std::filesystem::create_directories(dir.Path("run"));
    WriteFileBytes(dir.Path("run/0000"), Ramp(300, 1000));
    // Each note is a timestamp, a tab and the text. The second line has no tab and is the one
    // reported as not read. The third is in UTC, an hour behind local time. The fourth falls after
    // the last reading at 14:12:09.
    WriteFileBytes(dir.Path("run/notes"),
                   "2006-03-05T14:08:09.000+01:00\tдверь открыта\n"
                   "not a note\n"
                   "2006-03-05T13:07:39.500Z\tпроба, \"быстро\"\n"
                   "2006-03-05T14:20:00+01:00\tпосле конца\n");
    // Both limits, 1250 and 1050, lie inside the ramp's 1000 to 1300 range.
    WriteFileBytes(dir.Path("run/limits"), "high 1250\nlow 1050\n");
    std::filesystem::create_directories(dir.Path("plain"));
    WriteFileBytes(dir.Path("plain/0000"), Ramp(10, 1020));
  }
  TempDir dir;
};

// The note at 14:07:39.500 falls between readings and goes on the next one, 14:07:40 (t = 31,
// 1031). The note at 14:08:09 lands exactly on t = 60 (1060). The note after the end gets a row of
// its own with an empty temperature.
TEST_F(RunFilesCliTest, CsvNotesPutsEachOnTheReadingAtOrAfterItAndKeepsALateOne) {
  const CliRun run = Cli({"csv", dir.Path("run"), "--notes"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("time,temperature,note\n2006-03-05 14:07:09.000,1000,\n")) << run.out;
  // The text holds a comma and quotes, so the field is quoted and each inner quote is doubled.
  EXPECT_NE(run.out.find("\n2006-03-05 14:07:40.000,1031,\"проба, \"\"быстро\"\"\"\n"), std::string::npos);
  EXPECT_NE(run.out.find("\n2006-03-05 14:08:09.000,1060,дверь открыта\n"), std::string::npos);
  EXPECT_TRUE(run.out.ends_with("\n2006-03-05 14:12:09.000,1300,\n2006-03-05 14:20:00.000,,после конца\n"))
      << run.out;
  // The line that is no note is told, and nothing else fails.
  EXPECT_NE(run.err.find("notes: 1 line not read"), std::string::npos) << run.err;

  // A folder without notes: the column is there, empty.
  const CliRun plain = Cli({"csv", dir.Path("plain"), "--notes"});
  EXPECT_EQ(plain.exitCode, 0);
  EXPECT_TRUE(plain.out.starts_with("time,temperature,note\n2006-03-05 14:07:09.000,1020,\n")) << plain.out;
  EXPECT_EQ(plain.err, "");
}

TEST_F(RunFilesCliTest, EventsListTheNotesInTimeOrderAsTextAndJson) {
  const CliRun text = Cli({"events", dir.Path("run")});
  EXPECT_EQ(text.exitCode, 0) << text.err;
  // The elapsed values count from the log's start at 14:07:09: 30.5 s, 60 s, and 14:20:00 −
  // 14:07:09 = 771 s. The list is sorted by time, not by the order in the file.
  EXPECT_NE(text.out.find("notes: 3\n"
                          "  2006-03-05T14:07:39.500+01:00 (30.500 s)  проба, \"быстро\"\n"
                          "  2006-03-05T14:08:09.000+01:00 (60.000 s)  дверь открыта\n"
                          "  2006-03-05T14:20:00.000+01:00 (771.000 s)  после конца\n"),
            std::string::npos)
      << text.out;

  const CliRun json = Cli({"events", dir.Path("run"), "--json"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  // The notes array is in time order, so index 0 is the earliest note, the one written third in
  // the file.
  const QJsonArray notes =
      QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object()["notes"].toArray();
  ASSERT_EQ(notes.size(), 3);
  EXPECT_EQ(notes[0].toObject()["text"].toString().toStdString(), "проба, \"быстро\"");
  EXPECT_EQ(notes[0].toObject()["elapsed"].toDouble(), 30.5);
  EXPECT_EQ(notes[2].toObject()["time"].toString().toStdString(), "2006-03-05T14:20:00.000+01:00");

  const CliRun plain = Cli({"events", dir.Path("plain"), "--json"});
  EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(plain.out)).object()["notes"].toArray().size(),
            0);
}

TEST_F(RunFilesCliTest, InfoGivesTheFiguresOfASpan) {
  struct Case {
    std::vector<std::string> span;
    const char* expected;
  };
  // The first case runs from t = 60 to t = 120: 61 readings from 1060 to 1120 with mean 1090. The
  // second ends at 14:07:19.5, so it holds t = 0 to 10 (11 readings) and lasts 10.5 s, up to the
  // given time rather than the last reading. The third runs from t = 291 to the last reading (10
  // readings, mean 1295.5). The fourth lies past the log, so it has no readings and dashes.
  const Case cases[] = {
      {{"--from", "14:08:09", "--to", "2006-03-05T14:09:09", "--above", "1100"},
       "span: 2006-03-05 14:08:09.000 to 2006-03-05 14:09:09.000 (60.000 s)\n"
       "span readings: 61\nspan min: 1060\nspan max: 1120\nspan mean: 1090\nspan above 1100 °C: 20.000 s\n"},
      // Open ends: from the first reading, to the last.
      {{"--to", "14:07:19.5"},
       "span: 2006-03-05 14:07:09.000 to 2006-03-05 14:07:19.500 (10.500 s)\n"
       "span readings: 11\nspan min: 1000\nspan max: 1010\nspan mean: 1005\n"},
      {{"--from", "14:12:00", "--above", "1299"},
       "span: 2006-03-05 14:12:00.000 to 2006-03-05 14:12:09.000 (9.000 s)\n"
       "span readings: 10\nspan min: 1291\nspan max: 1300\nspan mean: 1295.5\nspan above 1299 °C: 1.000 s\n"},
      {{"--from", "15:00:00", "--to", "16:00:00"},
       "span: 2006-03-05 15:00:00.000 to 2006-03-05 16:00:00.000 (3600.000 s)\n"
       "span readings: 0\nspan min: -\nspan max: -\nspan mean: -\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"info", dir.Path("run")};
    args.insert(args.end(), c.span.begin(), c.span.end());
    const CliRun run = Cli(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.out.ends_with(c.expected)) << run.out;
    EXPECT_NE(run.out.find("\nnotes: 3\nlimits: high 1250, low 1050 °C\n"), std::string::npos) << run.out;
  }
  // Minute 61, a word, and 30 February are each refused with exit 64.
  for (const char* bad : {"14:61:00", "yesterday", "2006-02-30T10:00:00"}) {
    const CliRun run = Cli({"info", dir.Path("run"), "--from", bad});
    EXPECT_EQ(run.exitCode, 64) << bad;
    EXPECT_NE(run.err.find("--from takes a local date-time"), std::string::npos) << run.err;
  }
  // An older folder's report has no lines for what it does not hold.
  const CliRun plain = Cli({"info", dir.Path("plain")});
  EXPECT_EQ(plain.out.find("notes:"), std::string::npos);
  EXPECT_EQ(plain.out.find("limits:"), std::string::npos);
}

// Counts pixels whose QRgb matches exactly, over the whole picture including the band below the
// plot.
int CountColour(const QImage& image, QRgb rgb) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == rgb;
  }
  return n;
}

TEST_F(RunFilesCliTest, RenderDrawsNotesLimitsAndAReferenceRun) {
  const std::string picture = dir.Path("run.png");
  // The cursor at 60 s sits on a note's time. Without --compare, not one pixel may have the
  // compare curve's colour.
  CliRun run = Cli({"render", dir.Path("run"), "-o", picture, "--cursor", "60"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  QImage image(QString::fromStdString(picture));
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(CountColour(image, display::NotePen().color().rgb()), 100);
  EXPECT_GT(CountColour(image, display::LimitPen().color().rgb()), 100);
  EXPECT_EQ(CountColour(image, display::CompareCurvePen().color().rgb()), 0);

  // The plain run, 20 °C higher; the log never gets as low as 905 °C.
  run = Cli({"render", dir.Path("run"), "-o", picture, "--compare", dir.Path("plain"), "--align-at", "905"});
  EXPECT_EQ(run.exitCode, 64) << run.err;  // the log never gets that low
  EXPECT_NE(run.err.find("never passes 905 °C"), std::string::npos) << run.err;
  run = Cli({"render", dir.Path("run"), "-o", picture, "--compare", dir.Path("plain"), "--cursor", "5"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  image.load(QString::fromStdString(picture));
  EXPECT_GT(CountColour(image, display::CompareCurvePen().color().rgb()), 20);

  // --align-at without --compare is a usage error. A --compare folder that does not exist exits 4,
  // as an unreadable log folder does.
  run = Cli({"render", dir.Path("run"), "-o", picture, "--align-at", "1000"});
  EXPECT_EQ(run.exitCode, 64);
  run = Cli({"render", dir.Path("run"), "-o", picture, "--compare", dir.Path("nowhere")});
  EXPECT_EQ(run.exitCode, 4);
}

}  // namespace
