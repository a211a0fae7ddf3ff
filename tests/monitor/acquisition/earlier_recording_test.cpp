// An earlier recording moved aside at Start: where it goes, what moves, and a
// move that fails leaving the folder as it was.
#include "monitor/core/session/earlier_recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/unique_fd.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace monitor {

namespace {

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// Sorts the entry names, so a comparison with a fixed list does not depend on the order in which
// the directory is listed.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Members are built in declaration order before the constructor body runs, so dir exists and log
// holds its path when create_directories runs. The fixed time zone makes folder names taken from
// local times match the fixed strings below.
class EarlierRecording : public ::testing::Test {
 protected:
  EarlierRecording() { std::filesystem::create_directories(log); }
  // The descriptor is a temporary: in MoveEarlierRecording(Folder().Get()) it stays open until the
  // end of the full expression, so for the whole call.
  platform::UniqueFd Folder() const { return platform::UniqueFd(::open(log.c_str(), O_PATH | O_DIRECTORY)); }

  testing_support::ScopedTimeZone tz{"UTC0"};
  testing_support::TempDir dir;
  const std::string log = dir.Path("log");
};

// Each field is zero-padded to two digits: 7 March 2006 at 9:05:00 gives 2006-03-07_09-05-00.
TEST(PreviousFolder, NameFromTheStart) {
  EXPECT_EQ(PreviousFolderName(platform::MakeSystemTime(2026, 12, 17, 4, 50, 57)),
            "previous-2026-12-17_04-50-57");
  EXPECT_EQ(PreviousFolderName(platform::MakeSystemTime(2006, 3, 7, 9, 5, 0)),
            "previous-2006-03-07_09-05-00");
}

// The four-digit files 0000 and 0001, dirinfo, limits and notes move; the five-digit 00001 and
// notes.txt stay. The name comes from the time in 0000's first line, and since that subfolder
// already exists, "-2" is added.
TEST_F(EarlierRecording, NumberedFilesAndCommentMoveByteForByteOthersStay) {
  WriteFileBytes(log + "/0000", "17.12.2026 4:50:57\r\n0 618.3\r\n");
  WriteFileBytes(log + "/0001", "17.12.2026 4:55:57\r\n0 620\r\n");
  WriteFileBytes(log + "/dirinfo", "\xea\xee\xec");
  // The run's notes and limits belong to it: left behind, they would be read as the next run's.
  WriteFileBytes(log + "/notes", "2026-12-17T04:51:00.000+00:00\tзагрузка\n");
  WriteFileBytes(log + "/limits", "high 1000\n");
  WriteFileBytes(log + "/notes.txt", "mine");
  WriteFileBytes(log + "/00001", "not a data file name");
  std::filesystem::create_directories(log + "/previous-2026-12-17_04-50-57");  // an earlier move

  // An empty failure text is the only sign of success checked here.
  const MoveAsideResult moved = MoveEarlierRecording(Folder().Get());
  ASSERT_EQ(moved.failure, "");
  EXPECT_EQ(moved.subfolder, "previous-2026-12-17_04-50-57-2");
  EXPECT_EQ(Names(log), (std::vector<std::string>{"00001", "notes.txt", "previous-2026-12-17_04-50-57",
                                                  "previous-2026-12-17_04-50-57-2"}));
  const std::string to = log + "/" + moved.subfolder;
  EXPECT_EQ(Names(to), (std::vector<std::string>{"0000", "0001", "dirinfo", "limits", "notes"}));
  EXPECT_EQ(ReadFileBytes(to + "/notes"), "2026-12-17T04:51:00.000+00:00\tзагрузка\n");
  EXPECT_EQ(ReadFileBytes(to + "/0000"), "17.12.2026 4:50:57\r\n0 618.3\r\n");
  EXPECT_EQ(ReadFileBytes(to + "/dirinfo"), "\xea\xee\xec");
}

// When 0000's first line is not a date, the name comes from the file's modification time instead;
// UTIME_OMIT leaves the access time as it is.
TEST_F(EarlierRecording, UnreadableHeaderNamesTheFolderAfterTheFileTime) {
  WriteFileBytes(log + "/0000", "garbage\r\n");
  const timespec times[2] = {{0, UTIME_OMIT}, {1'700'000'000, 0}};  // 2023-11-14 22:13:20 UTC
  ASSERT_EQ(::utimensat(AT_FDCWD, (log + "/0000").c_str(), times, 0), 0);
  EXPECT_EQ(MoveEarlierRecording(Folder().Get()).subfolder, "previous-2023-11-14_22-13-20");
}

TEST_F(EarlierRecording, FailedMoveNamesTheFileAndPutsBackWhatMoved) {
  if (::geteuid() == 0) GTEST_SKIP() << "root moves files out of a read-only folder";
  WriteFileBytes(log + "/0000", "17.12.2026 4:50:57\r\n0 618.3\r\n");
  WriteFileBytes(log + "/dirinfo", "c");
  ::chmod(log.c_str(), 0555);  // no subfolder can be made
  const MoveAsideResult moved = MoveEarlierRecording(Folder().Get());
  ::chmod(log.c_str(), 0755);
  // The message names the subfolder it tried to make and the system's reason, and the listing
  // shows that nothing was left out of place.
  EXPECT_NE(moved.failure.find("previous-2026-12-17_04-50-57"), std::string::npos) << moved.failure;
  EXPECT_NE(moved.failure.find(std::strerror(EACCES)), std::string::npos) << moved.failure;
  EXPECT_EQ(Names(log), (std::vector<std::string>{"0000", "dirinfo"}));
}

}  // namespace

}  // namespace monitor
