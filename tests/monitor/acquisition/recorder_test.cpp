#include "monitor/core/session/recorder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "logformat/logformat.h"
#include "monitor/core/session/rescue_folder.h"
#include "platform/local_clock.h"
#include "platform/unique_fd.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_env_var.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"

namespace monitor {

using platform::MakeSystemTime;
using platform::SystemTime;
using testing_support::ReadFileBytes;

namespace {

std::vector<std::string> Files(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A log folder held open, as a session holds it, while the current folder is
// somewhere else.
class RecorderTest : public ::testing::Test {
 protected:
  bool Write(const std::string& name, int32_t count) {
    return recorder.Write(folder.Get(), name, count, periodStart);
  }
  void Push(const SystemTime& t, double temperature) { buffer.PushBack({t, temperature}); }
  std::string File(const std::string& name) { return ReadFileBytes(log + "/" + name); }

  testing_support::ScopedTimeZone tz{"UTC0"};
  testing_support::TempDir dir;
  const std::string log = dir.Path("log");
  const bool made = std::filesystem::create_directories(log);
  platform::UniqueFd folder{::open(log.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
  SystemTime periodStart = MakeSystemTime(2006, 3, 7, 9, 5, 0);
  ReadingBuffer buffer;
  Recorder recorder{buffer};
};

}  // namespace

TEST_F(RecorderTest, WritesTheNewestReadingsUnderThePeriodStart) {
  Push(MakeSystemTime(2006, 3, 7, 9, 4, 0), 1.0);  // older than the slice
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0, 250), 880.0);
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0, 750), 883.5);
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 1, 0), 0.0);
  Push(MakeSystemTime(2006, 3, 7, 9, 21, 40, 567), -0.1);
  ASSERT_TRUE(folder.Valid());
  EXPECT_TRUE(Write("0000", 4));
  EXPECT_EQ(File("0000"), "7.3.2006 9:5:0\r\n0.25 880\r\n0.75 883.5\r\n1 0\r\n1000.57 -0.1\r\n");
  // Readings stamped before the period start take negative offsets.
  periodStart = MakeSystemTime(2006, 3, 7, 9, 22, 0);
  EXPECT_TRUE(Write("0001", 2));
  EXPECT_EQ(File("0001"), "7.3.2006 9:22:0\r\n-1019 0\r\n-19.433 -0.1\r\n");
  // An existing file is written anew, whole.
  EXPECT_TRUE(Write("0000", 1));
  EXPECT_EQ(File("0000"), "7.3.2006 9:22:0\r\n-19.433 -0.1\r\n");
  EXPECT_EQ(Files(log), (std::vector<std::string>{"0000", "0001"}));
}

// A name taken by something that is not a regular file is refused at open,
// and what is there keeps its bytes: a link's target, a FIFO that no reader
// holds open (opening it does not wait).
TEST_F(RecorderTest, NameTakenByAnythingButAFileFails) {
  struct Fault {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  testing_support::WriteFileBytes(dir.Path("precious"), "keep me");
  const Fault faults[] = {
      {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
      {"a link to a file",
       [&](const std::string& path) { ASSERT_EQ(symlink(dir.Path("precious").c_str(), path.c_str()), 0); }},
      {"a dangling link",
       [&](const std::string& path) { ASSERT_EQ(symlink(dir.Path("none").c_str(), path.c_str()), 0); }},
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
      {"a second hard link to a file outside",
       [&](const std::string& path) { ASSERT_EQ(link(dir.Path("precious").c_str(), path.c_str()), 0); }},
  };
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 10), 2.0);
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    fault.make(log + "/0000");
    EXPECT_FALSE(Write("0000", 1));
    EXPECT_EQ(Files(log), (std::vector<std::string>{"0000"}));  // and no temporary file
    std::filesystem::remove(log + "/0000");
  }
  EXPECT_EQ(ReadFileBytes(dir.Path("precious")), "keep me");
  EXPECT_EQ(std::filesystem::hard_link_count(dir.Path("precious")), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("none")));
  EXPECT_TRUE(Write("0000", 1));  // once the way is clear
  EXPECT_EQ(File("0000"), "7.3.2006 9:5:0\r\n10 2\r\n");
}

// A data file is whole or absent: a write that fails part way (a full disk,
// a file-size limit) leaves what the name held before and nothing else.
TEST_F(RecorderTest, WriteThatFailsLeavesTheOldFileAndNoLeftovers) {
  testing_support::WriteFileBytes(log + "/0000", "1.1.2020 0:0:0\r\n0 1\r\n");
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 10), 2.0);
  for (int i = 0; i < 2000; ++i) Push(MakeSystemTime(2006, 3, 7, 9, 5, 11), 3.0);
  {
    // Room for the header line and part of the readings.
    testing_support::ScopedFileSizeLimit limit(100);
    errno = 0;
    EXPECT_FALSE(Write("0000", 2001));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_FALSE(Write("0001", 2001));
  }
  EXPECT_EQ(File("0000"), "1.1.2020 0:0:0\r\n0 1\r\n");
  EXPECT_EQ(Files(log), (std::vector<std::string>{"0000"}));
  EXPECT_TRUE(Write("0000", 1));
  EXPECT_EQ(File("0000"), "7.3.2006 9:5:0\r\n11 3\r\n");
  EXPECT_EQ(Files(log), (std::vector<std::string>{"0000"}));
}

TEST_F(RecorderTest, RemovedFolderGetsNothing) {
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 10), 2.0);
  testing_support::CurrentDirGuard cwd;
  ASSERT_EQ(chdir(log.c_str()), 0);
  ASSERT_EQ(rmdir(log.c_str()), 0);  // still held open, and the current folder
  EXPECT_FALSE(Write("0000", 1));
  EXPECT_TRUE(Files(dir.path()).empty());  // nothing went anywhere else
}

// Offsets are the time elapsed between the calendar seconds, so readings on
// both sides of the hour the clocks go back keep their order and spacing.
TEST_F(RecorderTest, OffsetsAcrossTheAutumnChangeAreElapsedTime) {
  testing_support::ScopedTimeZone berlin("Europe/Berlin");
  // 25 Oct 2026: 03:00 CEST becomes 02:00 CET at 01:00 UTC.
  const platform::CalendarTime change = 1792890000;
  const auto local = [](platform::CalendarTime t, int ms = 0) {
    platform::SystemTime out;
    EXPECT_TRUE(platform::BreakDownLocal(t, out));
    out.wDayOfWeek = 0;
    out.wMilliseconds = static_cast<uint16_t>(ms);
    return out;
  };
  periodStart = local(change - 20);  // 2:59:40, the first time round
  buffer.PushBack({local(change - 10, 250), 1.0}, change - 10);
  buffer.PushBack({local(change + 10), 2.0}, change + 10);      // 2:00:10, the second time round
  buffer.PushBack({local(change + 1800), 3.0}, change + 1800);  // 2:30:00, the second time round
  EXPECT_TRUE(Write("0000", 3));
  EXPECT_EQ(File("0000"), "25.10.2026 2:59:40\r\n10.25 1\r\n30 2\r\n1820 3\r\n");

  // A period start in the repeated hour reads back as its first pass, as the
  // viewer takes it: the offsets count from there.
  periodStart = local(change + 1805);
  buffer.PushBack({local(change + 1810), 4.0}, change + 1810);
  EXPECT_TRUE(Write("0001", 1));
  EXPECT_EQ(File("0001"), "25.10.2026 2:30:5\r\n3605 4\r\n");
  EXPECT_EQ(platform::ToCalendarTime(local(change + 1805)) + 3605, change + 1810);
}

TEST_F(RecorderTest, NumbersKeepTheirFullStopUnderARussianLocale) {
  testing_support::ScopedNumericLocale russian("ru_RU.UTF-8");
  if (!russian.ok()) GTEST_SKIP() << "ru_RU.UTF-8 is not installed";
  Push(MakeSystemTime(2006, 3, 7, 9, 5, 0, 750), 883.5);
  EXPECT_TRUE(Write("0000", 1));
  EXPECT_EQ(File("0000"), "7.3.2006 9:5:0\r\n0.75 883.5\r\n");
}

namespace {

// The readings of a run of data files, read back line by line: each file's
// header and every line whole, the offsets counted from each file's header.
struct ReadBack {
  std::vector<std::pair<int64_t, double>> readings;  // calendar ms, temperature
  std::vector<std::string> headers;
};

ReadBack ReadRun(const std::string& log, int files) {
  ReadBack back;
  for (int n = 0; n < files; ++n) {
    const std::string bytes = ReadFileBytes(log + "/" + logformat::DataFileName(n));
    EXPECT_TRUE(bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n") << n;
    size_t pos = bytes.find("\r\n");
    back.headers.push_back(bytes.substr(0, pos));
    int day, month, year, hour, minute, second;
    EXPECT_EQ(std::sscanf(back.headers.back().c_str(), "%d.%d.%d %d:%d:%d", &day, &month, &year, &hour,
                          &minute, &second),
              6);
    const platform::CalendarTime base =
        platform::ToCalendarTime(MakeSystemTime(year, month, day, hour, minute, second));
    for (pos += 2; pos < bytes.size();) {
      const size_t end = bytes.find("\r\n", pos);
      double offset = 0, temperature = 0;
      EXPECT_EQ(std::sscanf(bytes.substr(pos, end - pos).c_str(), "%lf %lf", &offset, &temperature), 2);
      back.readings.emplace_back(base * 1000 + std::llround(offset * 1000), temperature);
      pos = end + 2;
    }
  }
  return back;
}

}  // namespace

// A backlog goes out as a run of files of bounded size, each headed by the
// second of its first reading, except that the first keeps the period start
// when no reading is older.
TEST_F(RecorderTest, BacklogIsARunOfBoundedFiles) {
  const int total = kMaxReadingsPerFile * 2 + 10;
  const platform::CalendarTime first = platform::ToCalendarTime(MakeSystemTime(2006, 3, 7, 9, 5, 1));
  for (int i = 0; i < total; ++i) {
    platform::SystemTime t;
    ASSERT_TRUE(platform::BreakDownLocal(first + i / 100, t));
    t.wMilliseconds = static_cast<uint16_t>(i % 100 * 10);
    buffer.PushBack({t, i * 0.1}, first + i / 100);
  }
  std::vector<std::string> names;
  int done = 0;
  const Recorder::RunResult run = recorder.WriteRun(
      folder.Get(), total, periodStart,
      [&]() -> std::optional<std::string> { return logformat::DataFileName(static_cast<int>(names.size())); },
      [&](int32_t newestAge) {
        names.push_back(logformat::DataFileName(done++));
        EXPECT_EQ(newestAge, total - std::min(total, done * kMaxReadingsPerFile));
      });
  EXPECT_EQ(run.saved, total);
  EXPECT_FALSE(run.failed);
  EXPECT_EQ(Files(log), (std::vector<std::string>{"0000", "0001", "0002"}));
  const ReadBack back = ReadRun(log, 3);
  EXPECT_EQ(back.headers,
            (std::vector<std::string>{"7.3.2006 9:5:0", "7.3.2006 9:15:56", "7.3.2006 9:26:51"}));
  ASSERT_EQ(back.readings.size(), static_cast<size_t>(total));
  for (int i = 0; i < total; ++i) {
    EXPECT_EQ(back.readings[i].first, (first + i / 100) * 1000 + i % 100 * 10) << i;
    EXPECT_NEAR(back.readings[i].second, i * 0.1, 1e-9) << i;
  }
}

// A full disk that frees less than the backlog: each save writes what fits,
// halving a file that does not, and a later one the rest. Nothing is cut,
// nothing doubled, nothing left behind.
TEST_F(RecorderTest, FullDiskThatFreesLessThanTheBacklog) {
  const std::string mount = dir.Path("small");
  std::filesystem::create_directory(mount);
  testing_support::SmallDisk disk(mount, 256 * 1024);
  if (!disk.ok()) GTEST_SKIP() << "no tmpfs can be mounted here: " << disk.why();
  const platform::UniqueFd small(::open(mount.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  testing_support::Ballast ballast(mount + "/ballast");
  ballast.Fill();

  const int total = 12000;  // about 200 KB of lines
  const platform::CalendarTime first = platform::ToCalendarTime(MakeSystemTime(2006, 3, 7, 9, 5, 1));
  for (int i = 0; i < total; ++i) {
    platform::SystemTime t;
    ASSERT_TRUE(platform::BreakDownLocal(first + i / 100, t));
    t.wMilliseconds = static_cast<uint16_t>(i % 100 * 10);
    buffer.PushBack({t, 600 + i * 0.1}, first + i / 100);
  }
  int number = 0;
  int32_t unsaved = total;
  const auto save = [&] {
    const Recorder::RunResult run = recorder.WriteRun(
        small.Get(), unsaved, periodStart,
        [&]() -> std::optional<std::string> { return logformat::DataFileName(number); },
        [&](int32_t newestAge) {
          ++number;
          unsaved = newestAge;
        });
    return run;
  };
  Recorder::RunResult run = save();
  EXPECT_TRUE(run.failed);
  EXPECT_EQ(run.error, ENOSPC);
  EXPECT_EQ(run.saved, 0);
  EXPECT_EQ(Files(mount), (std::vector<std::string>{"ballast"}));

  ballast.Free(32 * 1024);  // far less than the backlog
  run = save();
  EXPECT_TRUE(run.failed);
  EXPECT_GT(run.saved, 1000);  // the room is used at once
  std::printf("32 KiB freed: %d of %d readings saved at once, in %d files\n", run.saved, total, number);
  EXPECT_EQ(unsaved, total - run.saved);
  const int afterFirst = number;

  ballast.Free(1 << 30);
  run = save();
  EXPECT_FALSE(run.failed);
  EXPECT_EQ(unsaved, 0);
  EXPECT_GT(afterFirst, 0);
  std::vector<std::string> expected{"ballast"};
  for (int n = 0; n < number; ++n) expected.push_back(logformat::DataFileName(n));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Files(mount), expected);
  const ReadBack back = ReadRun(mount, number);
  ASSERT_EQ(back.readings.size(), static_cast<size_t>(total));
  for (int i = 0; i < total; ++i) {
    EXPECT_EQ(back.readings[i].first, (first + i / 100) * 1000 + i % 100 * 10) << i;
    EXPECT_NEAR(back.readings[i].second, 600 + i * 0.1, 1e-9) << i;
  }
}

// The rescue folder's place: $XDG_STATE_HOME/quorrel when that is an
// absolute path, else ~/.local/state/quorrel, each new folder made 0700.
TEST(RescueFolder, PlaceFollowsTheStateHome) {
  testing_support::TempDir dir;
  testing_support::ScopedEnvVar home("HOME", dir.path());
  const std::pair<const char*, std::string> cases[] = {
      {"/var/state-here", "/var/state-here/quorrel"},
      {"relative/state", dir.Path(".local/state/quorrel")},
      {"", dir.Path(".local/state/quorrel")},
      {nullptr, dir.Path(".local/state/quorrel")},
  };
  for (const auto& [state, root] : cases) {
    testing_support::ScopedEnvVar xdg("XDG_STATE_HOME", state);
    EXPECT_EQ(RescueRoot(), root) << (state ? state : "(unset)");
  }
}

// A backlog larger than one file's share goes into a run of numbered files
// that read back as one recording, each headed by its first reading's second.
TEST(RescueFolder, LargeBacklogIsARunOfFilesInANewFolder) {
  testing_support::ScopedTimeZone tz{"UTC0"};
  testing_support::TempDir dir;
  testing_support::ScopedEnvVar home("HOME", dir.path());
  testing_support::ScopedEnvVar xdg("XDG_STATE_HOME", nullptr);
  ReadingBuffer buffer;
  const int total = kMaxReadingsPerFile + 5;
  const platform::CalendarTime first = platform::ToCalendarTime(MakeSystemTime(2006, 3, 7, 9, 5, 1));
  for (int i = 0; i < total; ++i) {
    platform::SystemTime t;
    ASSERT_TRUE(platform::BreakDownLocal(first + i / 100, t));
    t.wMilliseconds = static_cast<uint16_t>(i % 100 * 10);
    buffer.PushBack({t, i * 0.1}, first + i / 100);
  }
  const RescueResult one = RescueReadings(buffer, total, "comment");
  const RescueResult two = RescueReadings(buffer, 1);
  ASSERT_TRUE(one.complete) << one.error;
  ASSERT_TRUE(two.complete) << two.error;
  EXPECT_NE(one.folder, two.folder);  // never into an earlier one
  EXPECT_EQ(one.saved, total);
  EXPECT_EQ(Files(one.folder), (std::vector<std::string>{"0000", "0001", "dirinfo"}));
  EXPECT_EQ(ReadFileBytes(one.folder + "/dirinfo"), "comment");
  const ReadBack back = ReadRun(one.folder, 2);
  EXPECT_EQ(back.headers, (std::vector<std::string>{"7.3.2006 9:5:1", "7.3.2006 9:15:56"}));
  ASSERT_EQ(back.readings.size(), static_cast<size_t>(total));
  for (int i = 0; i < total; i += 997)
    EXPECT_EQ(back.readings[i].first, (first + i / 100) * 1000 + i % 100 * 10);
  struct stat st {};
  ASSERT_EQ(::stat(dir.Path(".local/state").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(ReadFileBytes(two.folder + "/0000"), "7.3.2006 9:15:56\r\n0.4 6554\r\n");
}

}  // namespace monitor
