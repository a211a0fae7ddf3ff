// Log folders damaged the ways a crash, a power cut or a careless copy leave
// them, opened with the viewer's loader: what it shows, what it says, and
// that it neither crashes nor takes memory for a line it does not keep.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/calendar_time.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/data/doc_readings.h"
#include "viewer/core/data/log_loader.h"

namespace testing_support {
namespace {

using Outcome = viewer::LoadResult::Outcome;

const std::string kHeader = "5.3.2006 14:7:9\r\n";

struct Loaded {
  Outcome outcome = Outcome::NotEntered;
  // "seconds after 14:07:09 / temperature" for each reading.
  std::vector<std::string> readings;
  std::vector<std::string> messages;
  bool calendarError = false;
};

class DamagedLogTest : public ::testing::Test {
 protected:
  DamagedLogTest() { EXPECT_EQ(::chdir(dir.path().c_str()), 0); }

  Loaded Load(const std::vector<std::pair<std::string, std::string>>& files) {
    const std::string folder = "log" + std::to_string(folders_++);
    std::filesystem::create_directory(dir.Path(folder));
    for (const auto& [name, bytes] : files) WriteFileBytes(dir.Path(folder) + "/" + name, bytes);
    return LoadFolder(folder);
  }
  Loaded LoadFolder(const std::string& folder) {
    CSolvantaDoc doc;
    ScriptedPrompts prompts;
    Loaded out;
    try {
      out.outcome = viewer::LoadLogFolder(folder, doc, prompts).outcome;
    } catch (const viewer::LogCalendarError&) {
      out.calendarError = true;  // a header year the calendar rejects
    }
    const platform::CalendarTime base =
        platform::ToCalendarTime(platform::MakeSystemTime(2006, 3, 5, 14, 7, 9));
    for (const Reading& r : testing_support::AllReadings(doc)) {
      char text[96];
      std::snprintf(text, sizeof text, "%lld.%03d / %g",
                    static_cast<long long>(platform::ToCalendarTime(r.time) - base), r.time.wMilliseconds,
                    r.temperature);
      out.readings.push_back(text);
    }
    for (const auto& shown : prompts.All()) out.messages.push_back(shown.text);
    return out;
  }

  ScopedTimeZone zone{"UTC0"};
  CurrentDirGuard cwd;
  TempDir dir;
  int folders_ = 0;
};

TEST_F(DamagedLogTest, FilesCutShortByACrashOrAPowerCut) {
  const std::string good = kHeader + "0.25 883.5\r\n";
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    Outcome outcome;
    std::vector<std::string> readings;
    std::vector<std::string> messages;
  } cases[] = {
      // A cut inside a reading line: what is left of it is read as it stands.
      {"cut in a reading",
       {{"0000", good + "1.25 88"}},
       Outcome::Complete,
       {"0.250 / 883.5", "1.250 / 88"},
       {}},
      {"cut before a line end",
       {{"0000", good + "1.25 883.5\r"}},
       Outcome::Complete,
       {"0.250 / 883.5", "1.250 / 883.5"},
       {}},
      // A header cut short fails its check; the files before it stay shown.
      {"cut in the header",
       {{"0000", good}, {"0001", "5.3.2006 14:8"}},
       Outcome::FormatError,
       {"0.250 / 883.5"},
       {"Неверный формат"}},
      {"header without its line end",
       {{"0000", good}, {"0001", "5.3.2006 14:8:0"}},
       Outcome::Complete,
       {"0.250 / 883.5"},
       {}},
      {"cut before the first full stop",
       {{"0000", good}, {"0001", "5"}},
       Outcome::Complete,
       {"0.250 / 883.5"},
       {}},
      // A file created but never written: what comes after it is read.
      {"empty file",
       {{"0000", good}, {"0001", ""}, {"0002", kHeader + "1 2\r\n"}},
       Outcome::Complete,
       {"0.250 / 883.5", "1.000 / 2"},
       {}},
      // After a power cut a file may keep its length with zeros for its last data.
      {"zeros for the tail",
       {{"0000", good + std::string(5000, '\0')}, {"0001", kHeader + "1 2\r\n"}},
       Outcome::Complete,
       {"0.250 / 883.5", "1.000 / 2"},
       {}},
      {"only zeros",
       {{"0000", good}, {"0001", std::string(3000, '\0')}},
       Outcome::Complete,
       {"0.250 / 883.5"},
       {}},
      // A file missing in the middle: the scan ends there.
      {"gap in the numbers",
       {{"0000", good}, {"0002", kHeader + "1 2\r\n"}},
       Outcome::Complete,
       {"0.250 / 883.5"},
       {}},
      {"no data file at all", {{"dirinfo", "x"}}, Outcome::Complete, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Loaded got = Load(c.files);
    EXPECT_EQ(got.outcome, c.outcome);
    EXPECT_EQ(got.readings, c.readings);
    EXPECT_EQ(got.messages, c.messages);
  }
}

TEST_F(DamagedLogTest, BinaryFilesNeverCrashAndSpeakOnlyOfTheHeader) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  for (int round = 0; round < 200; ++round) {
    std::string bytes(std::uniform_int_distribution<size_t>(0, 3000)(random), '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    // Half of them behind a good header, so their lines are read as data.
    const bool withHeader = round % 2 == 0;
    const Loaded got = Load({{"0000", withHeader ? kHeader + bytes : bytes}, {"0001", kHeader + "7 8\r\n"}});
    if (got.calendarError) continue;  // shown by the general report, as for any such header
    if (withHeader) {
      EXPECT_EQ(got.outcome, Outcome::Complete);
      EXPECT_TRUE(got.messages.empty());
      // One reading at most per line: after the header, up to a line end each.
      size_t lineEnds = 0;
      for (char b : bytes) lineEnds += b == '\n' ? 1 : 0;
      EXPECT_LE(got.readings.size(), lineEnds + 2);
    } else if (got.outcome == Outcome::FormatError) {
      EXPECT_EQ(got.messages, std::vector<std::string>{"Неверный формат"});
    } else {
      EXPECT_EQ(got.outcome, Outcome::Complete);
      EXPECT_TRUE(got.messages.empty());
    }
  }
}

long PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A 100 MB line (sparse: zeros the file system does not store) between two
// good ones: the loader keeps 1023 characters of it, skips the rest of its
// file, reads the next file, and its memory does not grow with the line.
TEST_F(DamagedLogTest, HugeLineIsCutAndTakesNoMemory) {
  constexpr off_t kLine = 100 << 20;
  std::filesystem::create_directory(dir.Path("huge"));
  const std::string head = kHeader + "1 883.5\r\n5 1234.5";
  const std::string tail = "\r\n2 900\r\n";
  {
    const int fd = ::open(dir.Path("huge/0000").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
    std::string digits(2000, '0');
    ASSERT_EQ(::write(fd, digits.data(), digits.size()), static_cast<ssize_t>(digits.size()));
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), kLine), static_cast<ssize_t>(tail.size()));
    ::close(fd);
  }
  WriteFileBytes(dir.Path("huge/0001"), "5.3.2006 14:8:9\r\n3 950\r\n");

  const long before = PeakRssKiB();
  const Loaded got = LoadFolder("huge");
  EXPECT_LT(PeakRssKiB() - before, 32 * 1024) << "KiB more at the peak";
  EXPECT_EQ(got.outcome, Outcome::Complete);
  EXPECT_TRUE(got.messages.empty());
  // The long line's first 1023 characters: "5 1234.5" and zeros.
  ASSERT_EQ(got.readings.size(), 3u);
  EXPECT_EQ(got.readings[0], "1.000 / 883.5");
  EXPECT_EQ(got.readings[1], "5.000 / 1234.5");
  EXPECT_EQ(got.readings[2], "63.000 / 950");
}

}  // namespace
}  // namespace testing_support
