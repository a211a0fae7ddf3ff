#include "viewer/core/data/log_loader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "logformat/logformat.h"
#include "platform/calendar_time.h"
#include "platform/dir_listing.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/data/doc_readings.h"
#include "tests/viewer/data/loader_cases.h"

namespace {

using platform::MakeSystemTime;
using testing_support::CurrentDirGuard;
using testing_support::LoaderCase;
using testing_support::MakeFolder;
using testing_support::ScopedTimeZone;
using testing_support::ScriptedPrompts;
using testing_support::TempDir;
using testing_support::WriteFileBytes;
using Outcome = viewer::LoadResult::Outcome;

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

// A folder with logs in it, made current for the test.
class LoaderTest : public ::testing::Test {
 protected:
  LoaderTest() { platform::SetCurrentDirectory(dir_.path()); }

  // Loads a good folder first, so a test sees what a later load keeps of it.
  void LoadEarlierFolder() {
    MakeFolder(dir_.Path("earlier"), {{"0000", "1.2.2007 10:0:0\r\n0 1\r\n"}});
    ScriptedPrompts quiet;
    ASSERT_EQ(viewer::LoadLogFolder("earlier", doc_, quiet).outcome, Outcome::Complete);
    ASSERT_EQ(doc_.ReadingCount(), 1u);
  }

  ScopedTimeZone zone_{testing_support::kLoaderCaseZone};
  CurrentDirGuard cwd_;
  TempDir dir_;
  CSolvantaDoc doc_;
  ScriptedPrompts prompts_;
};

class LoaderCaseTest : public LoaderTest, public ::testing::WithParamInterface<LoaderCase> {};

TEST_P(LoaderCaseTest, LoadsAsTheRulesSay) {
  const LoaderCase& c = GetParam();
  LoadEarlierFolder();
  const platform::SystemTime earlierStart = doc_.m_startTime;
  MakeFolder(dir_.Path("log"), c.files);

  viewer::LoadResult result;
  std::string calendarFile;
  try {
    result = viewer::LoadLogFolder("log", doc_, prompts_);
  } catch (const viewer::LogCalendarError& e) {
    calendarFile = e.file();
    EXPECT_STREQ(e.what(), platform::kImproperArgument);
  }

  switch (c.end) {
    case LoaderCase::End::Complete:
      EXPECT_EQ(result.outcome, Outcome::Complete);
      EXPECT_TRUE(prompts_.All().empty());
      break;
    case LoaderCase::End::FormatError: {
      EXPECT_EQ(result.outcome, Outcome::FormatError);
      EXPECT_EQ(result.failedFile, c.failedFile);
      const auto shown = prompts_.All();
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].text, "Неверный формат");
      EXPECT_EQ(shown[0].caption, "Ошибка чтения данных");
      EXPECT_EQ(shown[0].icon, platform::MessageIcon::Error);
      break;
    }
    case LoaderCase::End::CalendarError:
      EXPECT_EQ(calendarFile, c.failedFile);
      EXPECT_TRUE(prompts_.All().empty());
      break;
  }
  const std::vector<Reading> readings = testing_support::AllReadings(doc_);
  EXPECT_EQ(readings, c.readings);
  // Each reading keeps the calendar time it was placed at; outside daylight
  // saving changes that is its date-time's.
  for (size_t i = 0; i < readings.size(); ++i) {
    const platform::SystemTime& t = readings[i].time;
    const bool unplaced = t.wHour == 65535;
    EXPECT_EQ(doc_.CalendarAt(i), unplaced ? CSolvantaDoc::kUnplaced : platform::ToCalendarTime(t))
        << "reading " << i;
  }
  EXPECT_EQ(doc_.m_headerText, c.headerText);
  EXPECT_EQ(doc_.m_startTime, c.startTime.value_or(earlierStart));
  // Back in the folder that holds the log, whichever way the load ended.
  EXPECT_TRUE(SameFolder(platform::CurrentDirectory(), dir_.path()));
}

INSTANTIATE_TEST_SUITE_P(Folders, LoaderCaseTest, ::testing::ValuesIn(testing_support::LoaderCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(LoaderTest, FolderThatCannotBeEnteredLeavesHeaderAndStartButNotTheSeries) {
  LoadEarlierFolder();
  const CSolvantaDoc before = doc_;
  const viewer::LoadResult result = viewer::LoadLogFolder("missing", doc_, prompts_);
  EXPECT_EQ(result.outcome, Outcome::NotEntered);
  EXPECT_TRUE(doc_.Empty());
  EXPECT_EQ(doc_.m_headerText, before.m_headerText);
  EXPECT_EQ(doc_.m_startTime, before.m_startTime);
  EXPECT_TRUE(SameFolder(platform::CurrentDirectory(), dir_.path()));
}

TEST_F(LoaderTest, FolderWithoutFirstFileLoadsNothingQuietly) {
  LoadEarlierFolder();
  MakeFolder(dir_.Path("plain"), {{"0001", "5.3.2006 14:7:9\r\n1 1\r\n"}});
  const viewer::LoadResult result = viewer::LoadLogFolder("plain", doc_, prompts_);
  EXPECT_EQ(result.outcome, Outcome::Complete);
  EXPECT_EQ(result.filesLoaded, 0);
  EXPECT_TRUE(doc_.Empty());
  EXPECT_EQ(doc_.m_headerText, "1.2.2007 10:0:0");
  EXPECT_TRUE(prompts_.All().empty());
}

// An earlier recording moved aside by the monitor's Start is a subfolder:
// the folder's own files load, the subfolder's do not; it loads as a log of
// its own.
TEST_F(LoaderTest, AMovedAsideRecordingIsNotPartOfTheFolder) {
  MakeFolder(dir_.Path("log"), {{"0000", "5.3.2006 14:7:9\r\n1 1\r\n"}});
  MakeFolder(dir_.Path("log/previous-2006-03-04_10-00-00"),
             {{"0000", "4.3.2006 10:0:0\r\n1 2\r\n"}, {"0001", "4.3.2006 10:5:0\r\n1 3\r\n"}});
  EXPECT_EQ(viewer::LoadLogFolder("log", doc_, prompts_).filesLoaded, 1);
  EXPECT_EQ(doc_.ReadingCount(), 1u);
  EXPECT_EQ(viewer::LoadLogFolder("log/previous-2006-03-04_10-00-00", doc_, prompts_).filesLoaded, 2);
  EXPECT_EQ(doc_.m_headerText, "4.3.2006 10:0:0");
  EXPECT_TRUE(prompts_.All().empty());
}

// Names that are not regular files end the scan instead of blocking on a
// pipe or failing on a folder.
TEST_F(LoaderTest, PipesAndFoldersUnderDataFileNamesEndTheScan) {
  MakeFolder(dir_.Path("log"), {{"0000", "5.3.2006 14:7:9\r\n1 1\r\n"}});
  ASSERT_EQ(mkfifo(dir_.Path("log/0001").c_str(), 0600), 0);
  std::filesystem::create_directory(dir_.Path("odd"));
  std::filesystem::create_directory(dir_.Path("odd/0000"));

  EXPECT_EQ(viewer::LoadLogFolder("log", doc_, prompts_).filesLoaded, 1);
  EXPECT_EQ(doc_.ReadingCount(), 1u);
  EXPECT_EQ(viewer::LoadLogFolder("odd", doc_, prompts_).filesLoaded, 0);
  EXPECT_TRUE(doc_.Empty());
  EXPECT_TRUE(SameFolder(platform::CurrentDirectory(), dir_.path()));
}

TEST_F(LoaderTest, ProgressCountsFilesAndBytesUpToTheTotal) {
  std::string big = "5.3.2006 14:7:9\r\n";
  for (int i = 0; i < 70000; ++i) big += "0.1 1000\r\n";  // more lines than one report step
  MakeFolder(dir_.Path("log"), {{"0000", big}, {"0001", "5.3.2006 14:7:9\r\n1 1\r\n"}});
  const uint64_t total = big.size() + 22;

  std::vector<viewer::LoadProgress> seen;
  viewer::LoadLogFolder("log", doc_, prompts_, [&seen](const viewer::LoadProgress& p) { seen.push_back(p); });
  ASSERT_GE(seen.size(), 4u);  // start, within the big file, after each file
  EXPECT_EQ(seen.front().bytesDone, 0u);
  for (size_t i = 1; i < seen.size(); ++i) {
    EXPECT_GE(seen[i].bytesDone, seen[i - 1].bytesDone);
    EXPECT_GE(seen[i].filesDone, seen[i - 1].filesDone);
    EXPECT_EQ(seen[i].bytesTotal, total);
  }
  EXPECT_EQ(seen.back().filesDone, 2);
  EXPECT_EQ(seen.back().bytesDone, total);
  EXPECT_EQ(doc_.ReadingCount(), 70001u);
}

// What the monitor writes comes back to within the millisecond: a session across
// the change to summer time, readings at irregular milliseconds, a file
// whose period start lies after some of its readings.
TEST_F(LoaderTest, FolderWrittenByTheLogFormatLoadsBack) {
  std::mt19937 random(20060326);
  std::uniform_int_distribution<int> jitter(0, 99);
  std::uniform_int_distribution<int> raw(0, 65535);
  // 26 March 2006, 01:55:00 local; clocks went from 02:00 to 03:00.
  const platform::CalendarTime sessionStart = platform::ToCalendarTime(MakeSystemTime(2006, 3, 26, 1, 55, 0));
  const platform::CalendarTime periodStarts[] = {sessionStart, sessionStart + 300, sessionStart + 600};

  std::vector<Reading> written;
  std::filesystem::create_directory(dir_.Path("log"));
  int64_t ms = 0;
  for (int file = 0; file < 3; ++file) {
    platform::SystemTime periodStart;
    ASSERT_TRUE(platform::BreakDownLocal(periodStarts[file], periodStart));
    periodStart.wDayOfWeek = 0;
    std::string bytes = logformat::HeaderLine(periodStart) + std::string(logformat::kLineEnd);
    // The last file also takes readings from just before its period start.
    if (file == 2) ms -= 2000;
    const int64_t endMs = (periodStarts[file] - sessionStart + 300) * 1000;
    for (; ms < endMs; ms += 100) {
      const int64_t stampMs = ms + jitter(random);
      platform::SystemTime stamp;
      ASSERT_TRUE(platform::BreakDownLocal(sessionStart + stampMs / 1000, stamp));
      stamp.wDayOfWeek = 0;
      stamp.wMilliseconds = static_cast<uint16_t>(stampMs % 1000);
      const double temperature = (raw(random) - 2732) * 0.1;
      const double offset = logformat::Offset(periodStart, stamp);
      ASSERT_LT(offset, 1000.0);
      bytes += logformat::ReadingLine(offset, temperature) + std::string(logformat::kLineEnd);
      written.push_back({stamp, std::strtod(logformat::FormatG6(temperature).c_str(), nullptr)});
    }
    WriteFileBytes(dir_.Path("log/" + logformat::DataFileName(file)), bytes);
  }
  ASSERT_EQ(written.front().time.wHour, 1);
  ASSERT_EQ(written.back().time.wHour, 3);

  ASSERT_EQ(viewer::LoadLogFolder("log", doc_, prompts_).filesLoaded, 3);
  ASSERT_EQ(doc_.ReadingCount(), written.size());
  // The fraction is truncated, so a millisecond whose decimal has no exact
  // binary form ("10.1") comes back one millisecond early; never more, and
  // never late.
  const auto msOf = [](const platform::SystemTime& t) {
    return platform::ToCalendarTime(t) * 1000 + t.wMilliseconds;
  };
  int early = 0;
  for (size_t i = 0; i < written.size(); ++i) {
    ASSERT_EQ(doc_.TemperatureAt(i), written[i].temperature) << "reading " << i;
    const int64_t lost = msOf(written[i].time) - msOf(doc_.LocalTimeAt(i));
    ASSERT_TRUE(lost == 0 || lost == 1) << "reading " << i << " off by " << lost << " ms";
    early += lost == 1;
  }
  EXPECT_LT(early, static_cast<int>(written.size()));
  EXPECT_EQ(doc_.m_startTime, MakeSystemTime(2006, 3, 26, 1, 55, 0));
}

}  // namespace

namespace {

std::vector<double> Temperatures(const CSolvantaDoc& doc) {
  std::vector<double> out;
  for (size_t i = 0; i < doc.ReadingCount(); ++i) out.push_back(doc.TemperatureAt(i));
  return out;
}

}  // namespace

TEST_F(LoaderTest, AGrowingFolderLeavesTheNewestFilesUnfinishedLineForLater) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<double> growing;  // read while the folder may be written
    std::vector<double> whole;    // read as a finished folder
    Outcome wholeOutcome = Outcome::Complete;
  };
  const Case cases[] = {
      {"half a reading",
       {{"0000", "1.2.2007 10:0:0\r\n0 1000\r\n1 1034.5\r\n2 10"}},
       {1000, 1034.5},
       {1000, 1034.5, 10}},
      {"every line ended",
       {{"0000", "1.2.2007 10:0:0\r\n0 1000\r\n1 1034.5\r\n"}},
       {1000, 1034.5},
       {1000, 1034.5}},
      // Only the newest file is being written: a cut line in an older one
      // was left by a write that failed, and is no reading.
      {"older file unended",
       {{"0000", "1.2.2007 10:0:0\r\n0 1000\r\n1 1100"}, {"0001", "1.2.2007 10:5:0\r\n0 1200\r\n"}},
       {1000, 1200},
       {1000, 1200}},
      // As a finished folder the cut header is a format error, with its message.
      {"half a header",
       {{"0000", "1.2.2007 10:0:0\r\n0 1000\r\n"}, {"0001", "1.2.20"}},
       {1000},
       {1000},
       Outcome::FormatError},
      {"empty newest file", {{"0000", "1.2.2007 10:0:0\r\n0 1000\r\n"}, {"0001", ""}}, {1000}, {1000}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir_.Path("log"));
    MakeFolder(dir_.Path("log"), c.files);
    ASSERT_EQ(viewer::LoadLogFolder("log", doc_, prompts_, {}, true).outcome, Outcome::Complete) << c.name;
    EXPECT_TRUE(prompts_.All().empty()) << c.name;
    EXPECT_EQ(Temperatures(doc_), c.growing) << c.name;
    ScriptedPrompts whole;
    EXPECT_EQ(viewer::LoadLogFolder("log", doc_, whole).outcome, c.wholeOutcome) << c.name;
    EXPECT_EQ(Temperatures(doc_), c.whole) << c.name;
  }
}

// Sizes are hints: a sparse 16 GiB file after a normal "0000" (nothing on the
// disk) costs what it holds, and the readings of "0000" are there.
TEST_F(LoaderTest, SparseHugeFileCostsWhatItHolds) {
  MakeFolder(dir_.Path("log"), {{"0000", "1.2.2007 10:0:0\r\n0 1000\r\n1 1034.5\r\n"}});
  const int fd = ::open(dir_.Path("log/0001").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, off_t{16} << 30), 0);
  ::close(fd);
  EXPECT_EQ(viewer::LoadLogFolder("log", doc_, prompts_).outcome, Outcome::Complete);
  EXPECT_EQ(Temperatures(doc_), (std::vector<double>{1000, 1034.5}));
  EXPECT_LT(doc_.Series().capacity(), size_t{1} << 20);
  EXPECT_TRUE(prompts_.All().empty());
}

// Where the scan stood, which Follow goes on from: the first file not taken
// in whole, and the bytes read of the one before it.
TEST_F(LoaderTest, TellsWhereTheScanStood) {
  const std::string first = "1.2.2007 10:0:0\r\n0 1000\r\n";
  const std::string second = "1.2.2007 10:5:0\r\n0 1100\r\n1 11";
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    bool growing;
    int nextFile;
    uint64_t lastFileBytes;
  };
  const Case cases[] = {
      {"two files", {{"0000", first}, {"0001", second}}, false, 2, second.size()},
      {"an unfinished line left", {{"0000", first}, {"0001", second}}, true, 2, second.size()},
      {"a missing number", {{"0000", first}, {"0002", second}}, false, 1, first.size()},
      {"an unfinished header", {{"0000", first}, {"0001", "1.2.2007 10:5"}}, true, 1, first.size()},
      {"a first line without a date",
       {{"0000", first}, {"0001", "x\r\n0 1\r\n"}, {"0002", second}},
       false,
       1,
       first.size()},
      {"an empty file read past", {{"0000", first}, {"0001", ""}}, false, 2, 0},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir_.Path("log"));
    MakeFolder(dir_.Path("log"), c.files);
    const viewer::LoadResult result = viewer::LoadLogFolder("log", doc_, prompts_, {}, c.growing);
    EXPECT_EQ(result.nextFile, c.nextFile) << c.name;
    EXPECT_EQ(result.lastFileBytes, c.lastFileBytes) << c.name;
  }
}
