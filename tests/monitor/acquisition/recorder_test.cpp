#include "monitor/acquisition/recorder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <deque>
#include <filesystem>
#include <functional>

#include "platform/c_numbers.h"
#include "platform/local_clock.h"
#include "logformat/logformat.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

using platform::MakeSystemTime;
using platform::SystemTime;
using testing_support::ReadFileBytes;

namespace {

// Records the timer calls and answers the file-name dialog from a queue.
class TestHost final : public RecorderHost {
 public:
  std::vector<std::string> events;
  std::deque<std::optional<std::string>> names;

  void ArmTimer(int id, int ms) override { events.push_back(platform::FormatC("arm %d %d", id, ms)); }
  void KillTimer(int id) override { events.push_back(platform::FormatC("kill %d", id)); }
  std::optional<std::string> AskFileName() override {
    events.push_back("ask");
    if (names.empty()) return std::nullopt;
    std::optional<std::string> name = names.front();
    names.pop_front();
    return name;
  }
};

std::vector<std::string> Files(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class RecorderTest : public ::testing::Test {
 protected:
  RecorderTest() {
    std::filesystem::create_directories(log);
    EXPECT_EQ(chdir(log.c_str()), 0);
    recorder.m_periodStart = MakeSystemTime(2006, 3, 7, 9, 5, 0);
  }

  testing_support::ScopedTimeZone tz{"UTC0"};
  testing_support::TempDir dir;
  testing_support::CurrentDirGuard cwd;
  const std::string log = dir.Path("log");
  platform::ManualClock clock;
  platform::ScopedClock scopedClock{clock};
  ReadingBuffer buffer;
  int interval = 300;
  TestHost host;
  Recorder recorder{buffer, interval, host};

  void Push(const SystemTime& t, double temperature) { buffer.PushBack({t, temperature}); }
  // The refresh tick's part: the oldest reading becomes the marker.
  void SetMarkerToOldest() { recorder.m_lastSaved = buffer.At(buffer.Size() - 1); }
  std::string File(const std::string& name) { return ReadFileBytes(log + "/" + name); }
};

}  // namespace

TEST_F(RecorderTest, WritesEveryReadingAfterTheMarkerUnderThePeriodStart) {
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0, 250), 880.0);  // the session's first reading
  SetMarkerToOldest();
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0, 750), 883.5);
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 1, 0), 0.0);
  Push(MakeSystemTime(2006, 3, 7, 9, 21, 40, 567), -0.1);
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 25, 0, 789));

  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_EQ(File("0000"), "7.3.2006 9:5:0\r\n0.75 883.5\r\n1 0\r\n1000.57 -0.1\r\n");
  EXPECT_EQ(recorder.m_lastSaved, buffer.At(0));
  EXPECT_EQ(recorder.m_fileNumber, 1);
  EXPECT_EQ(recorder.m_periodStart, MakeSystemTime(2006, 3, 7, 9, 25, 0));
  EXPECT_EQ(host.events, (std::vector<std::string>{"kill 2", "arm 2 300000"}));

  // The next file starts after the newest reading written, under the new period start.
  Push(MakeSystemTime(2006, 3, 7, 9, 24, 59, 900), 1.5);  // began before the save, arrived after
  Push(MakeSystemTime(2006, 3, 7, 9, 25, 2, 5), 2.5);
  interval = 60;  // read at every arming
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_EQ(File("0001"), "7.3.2006 9:25:0\r\n-0.1 1.5\r\n2.005 2.5\r\n");
  EXPECT_EQ(host.events.back(), "arm 2 60000");
}

TEST_F(RecorderTest, NothingToWriteLeavesAnEmptyNumberedFile) {
  // No reading, or no marker yet: nothing happens at all.
  EXPECT_TRUE(recorder.SaveReadings());
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 1), 900.0);
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_TRUE(host.events.empty());
  EXPECT_TRUE(Files(log).empty());
  EXPECT_EQ(recorder.m_fileNumber, 0);

  // A marker on the newest reading: the file is created and stays empty.
  SetMarkerToOldest();
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 10, 0, 500));
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_EQ(File("0000"), "");
  EXPECT_EQ(recorder.m_fileNumber, 1);
  EXPECT_EQ(recorder.m_periodStart, MakeSystemTime(2006, 3, 7, 9, 10, 0));
  EXPECT_EQ(recorder.m_lastSaved, buffer.At(0));
}

TEST_F(RecorderTest, FileThatCannotBeCreatedKeepsItsReadingsForTheNext) {
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0), 1.0);
  SetMarkerToOldest();
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 10), 2.0);
  std::filesystem::create_directory(log + "/0000");  // the name is taken by a folder
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 6, 0));
  EXPECT_FALSE(recorder.SaveReadings());
  EXPECT_EQ(recorder.m_fileNumber, 1);  // the number is used up
  EXPECT_EQ(recorder.m_periodStart, MakeSystemTime(2006, 3, 7, 9, 6, 0));
  EXPECT_EQ(host.events, (std::vector<std::string>{"kill 2", "arm 2 300000"}));

  Push(MakeSystemTime(2006, 3, 7, 9, 6, 30), 3.0);
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 7, 0));
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_EQ(File("0001"), "7.3.2006 9:6:0\r\n-50 2\r\n30 3\r\n");
  EXPECT_EQ(Files(log), (std::vector<std::string>{"0000", "0001"}));
}

TEST_F(RecorderTest, WriteThatFailsRepeatsTheReadingsInTheNextFile) {
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0), 1.0);
  SetMarkerToOldest();
  const Reading* marker = recorder.m_lastSaved;
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 10), 2.0);
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 6, 0));
  {
    // Room for the header line, not for the reading's.
    testing_support::ScopedFileSizeLimit limit(20);
    EXPECT_FALSE(recorder.SaveReadings());
  }
  EXPECT_EQ(File("0000").substr(0, 16), "7.3.2006 9:5:0\r\n");
  EXPECT_EQ(recorder.m_lastSaved, marker);
  EXPECT_EQ(recorder.m_periodStart, MakeSystemTime(2006, 3, 7, 9, 6, 0));

  clock.Set(MakeSystemTime(2006, 3, 7, 9, 7, 0));
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_EQ(File("0001"), "7.3.2006 9:6:0\r\n-50 2\r\n");
}

// A link or a FIFO planted in the log folder under the next file's name is a
// file that cannot be created: the link's target keeps its bytes, opening the
// FIFO does not wait for a reader, and the readings go into the next file.
TEST_F(RecorderTest, LinkOrFifoInTheWayIsAFailedSave) {
  const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> cases = {
      {"link", [&](const std::string& name) { ASSERT_EQ(symlink(dir.Path("precious").c_str(), name.c_str()), 0); }},
      {"dangling link", [&](const std::string& name) { ASSERT_EQ(symlink(dir.Path("none").c_str(), name.c_str()), 0); }},
      {"FIFO", [&](const std::string& name) { ASSERT_EQ(mkfifo(name.c_str(), 0600), 0); }},
  };
  testing_support::WriteFileBytes(dir.Path("precious"), "keep me");
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0), 1.0);
  SetMarkerToOldest();
  int minute = 6;
  for (const auto& [what, plant] : cases) {
    SCOPED_TRACE(what);
    const Reading* marker = recorder.m_lastSaved;
    Push(MakeSystemTime(2006, 3, 7, 9, minute - 1, 10), 2.0);
    const std::string name = logformat::DataFileName(recorder.m_fileNumber);
    plant(log + "/" + name);
    clock.Set(MakeSystemTime(2006, 3, 7, 9, minute, 0));
    EXPECT_FALSE(recorder.SaveReadings());
    EXPECT_EQ(recorder.m_lastSaved, marker);
    EXPECT_EQ(recorder.m_periodStart, MakeSystemTime(2006, 3, 7, 9, minute, 0));

    clock.Set(MakeSystemTime(2006, 3, 7, 9, minute + 1, 0));
    EXPECT_TRUE(recorder.SaveReadings());
    EXPECT_EQ(File(logformat::DataFileName(recorder.m_fileNumber - 1)),
              platform::FormatC("7.3.2006 9:%d:0\r\n-50 2\r\n", minute));
    EXPECT_EQ(recorder.m_lastSaved, buffer.At(0));
    minute += 2;
  }
  EXPECT_EQ(ReadFileBytes(dir.Path("precious")), "keep me");
  EXPECT_FALSE(std::filesystem::exists(dir.Path("none")));
}

TEST_F(RecorderTest, RemovedFolderGetsNothingAndEverySaveFails) {
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0), 1.0);
  SetMarkerToOldest();
  const Reading* marker = recorder.m_lastSaved;
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 10), 2.0);
  ASSERT_EQ(rmdir(log.c_str()), 0);  // still the current folder

  for (int save = 0; save < 2; ++save) {
    EXPECT_FALSE(recorder.SaveReadings());
    EXPECT_EQ(recorder.m_lastSaved, marker);
  }
  EXPECT_EQ(recorder.m_fileNumber, 2);
  EXPECT_TRUE(Files(dir.path()).empty());  // nothing went anywhere else
}

TEST_F(RecorderTest, AfterFile9999TheTypedNameIsAskedForEverySave) {
  recorder.m_fileNumber = 9999;
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0), 1.0);
  SetMarkerToOldest();
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 10), 2.0);
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 6, 0));
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_EQ(File("9999"), "7.3.2006 9:5:0\r\n10 2\r\n");
  EXPECT_EQ(recorder.m_fileNumber, 10000);

  // OK with a name: the file in the log folder, in the normal format.
  Push(MakeSystemTime(2006, 3, 7, 9, 6, 10), 3.0);
  host.names = {std::string("extra")};
  host.events.clear();
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 7, 0));
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_EQ(File("extra"), "7.3.2006 9:6:0\r\n10 3\r\n");
  EXPECT_EQ(host.events, (std::vector<std::string>{"kill 2", "ask", "arm 2 300000"}));

  // Cancel: nothing written, nothing moves, the timer runs again.
  Push(MakeSystemTime(2006, 3, 7, 9, 7, 10), 4.0);
  const Reading* marker = recorder.m_lastSaved;
  host.names = {std::nullopt};
  host.events.clear();
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 8, 0));
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_EQ(host.events, (std::vector<std::string>{"kill 2", "ask", "arm 2 300000"}));
  EXPECT_EQ(recorder.m_periodStart, MakeSystemTime(2006, 3, 7, 9, 7, 0));
  EXPECT_EQ(recorder.m_lastSaved, marker);

  // An empty name cannot be created.
  host.names = {std::string()};
  clock.Set(MakeSystemTime(2006, 3, 7, 9, 9, 0));
  EXPECT_FALSE(recorder.SaveReadings());
  EXPECT_EQ(recorder.m_lastSaved, marker);
  EXPECT_EQ(recorder.m_fileNumber, 10000);

  host.names = {std::string("later")};
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_EQ(File("later"), "7.3.2006 9:9:0\r\n-110 4\r\n");
  EXPECT_EQ(Files(log), (std::vector<std::string>{"9999", "extra", "later"}));
}

TEST(SaveTimerMilliseconds, IntervalToTimerPeriod) {
  const std::pair<int, int> cases[] = {{300, 300000}, {1, 1000},      {0, 10},
                                       {-1, INT_MAX}, {INT_MAX, INT_MAX}, {2147483, 2147483000}};
  for (const auto& [seconds, ms] : cases) EXPECT_EQ(SaveTimerMilliseconds(seconds), ms) << seconds;
}

TEST_F(RecorderTest, NumbersKeepTheirFullStopUnderARussianLocale) {
  testing_support::ScopedNumericLocale russian("ru_RU.UTF-8");
  if (!russian.ok()) GTEST_SKIP() << "ru_RU.UTF-8 is not installed";
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0), 1.0);
  SetMarkerToOldest();
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0, 750), 883.5);
  EXPECT_TRUE(recorder.SaveReadings());
  EXPECT_EQ(File("0000"), "7.3.2006 9:5:0\r\n0.75 883.5\r\n");
}
