/*
 * Tests the file helpers that work on names relative to an open folder descriptor. These are
 * opening an existing or new regular file for writing, replacing a file whole through a temporary,
 * and reading a bounded start of a file. The fixture holds the folder open and plants "target"
 * holding "keep me". Every case that could write through a link or a hard link is checked against
 * it afterwards.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/replace_file.h"
#include "platform/write_all.h"
#include "tests/support/temp_dir.h"

using platform::FileStart;
using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

class RegularFileTest : public ::testing::Test {
 protected:
  // `dir` is declared before `folder_`, so it is built first and its path exists when the folder
  // is opened.
  RegularFileTest() : folder_(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    WriteFileBytes(dir.Path("target"), "keep me");
  }
  ~RegularFileTest() override { ::close(folder_); }

  TempDir dir;
  int folder_;
};

// Writing through a held folder: what is in the way is left as it was, and
// nothing waits, whether or not a FIFO has a reader.
TEST_F(RegularFileTest, WritesOnlyRegularFilesAndFollowsNoLink) {
  struct Case {
    std::string what;
    std::function<void(const std::string&)> plant;
    int error;  // 0: opened
  };
  // Stays -1 unless the FIFO-with-reader case opens a read end; it is closed after the loop.
  int reader = -1;
  const std::vector<Case> cases = {
      {"missing", [](const std::string&) {}, 0},
      {"regular file", [](const std::string& p) { WriteFileBytes(p, "old bytes"); }, 0},
      {"link to a file",
       [&](const std::string& p) { std::filesystem::create_symlink(dir.Path("target"), p); }, ELOOP},
      {"dangling link", [&](const std::string& p) { std::filesystem::create_symlink(dir.Path("none"), p); },
       ELOOP},
      {"link to a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/null", p); },
       ELOOP},
      {"FIFO without a reader", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       EINVAL},
      {"FIFO with a reader",
       [&](const std::string& p) {
         ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
         // O_NONBLOCK lets the read end open without waiting for a writer. The open write target
         // then has a reader, so a blocking open would not wait.
         reader = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
       },
       EINVAL},
      {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }, EISDIR},
      {"second hard link to a file",
       [&](const std::string& p) { std::filesystem::create_hard_link(dir.Path("target"), p); }, EMLINK},
  };
  // Each case gets its own name f0, f1, ... in case order, so the link to target is f2 and the
  // hard link is f8.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "f" + std::to_string(n++);
    c.plant(dir.Path(name));
    // Cleared so the check below sees only this call's error.
    errno = 0;
    const int fd = platform::OpenRegularFileForWriting(folder_, name);
    if (c.error == 0) {
      ASSERT_GE(fd, 0) << std::strerror(errno);
      EXPECT_TRUE(platform::WriteAll(fd, "new"));
      ::close(fd);
      // The "regular file" case ends with "new" alone, so the old, longer bytes were truncated
      // away.
      EXPECT_EQ(ReadFileBytes(dir.Path(name)), "new");
    } else {
      EXPECT_EQ(fd, -1);
      EXPECT_EQ(errno, c.error) << std::strerror(errno);
    }
  }
  if (reader >= 0) ::close(reader);
  // None of the link cases wrote into the file that the link points to.
  EXPECT_EQ(ReadFileBytes(dir.Path("target")), "keep me");
  // The dangling link's target was not created by the attempt.
  EXPECT_FALSE(std::filesystem::exists(dir.Path("none")));
  // The whole-file writer goes the same way.
  EXPECT_FALSE(platform::WriteNewFile(dir.Path("f2"), "new"));
  // f8 is the second hard link to target.
  EXPECT_FALSE(platform::WriteNewFile(dir.Path("f" + std::to_string(n - 1)), "new"));
  EXPECT_EQ(ReadFileBytes(dir.Path("target")), "keep me");
  // A count of 2 shows that f8 was neither written nor unlinked and replaced.
  EXPECT_EQ(std::filesystem::hard_link_count(dir.Path("target")), 2u);
}

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A replaced file is whole or as it was: what the target held stays until the
// new bytes are complete and synced, and a failure leaves nothing beside it.
// The user's output follows a link to its file; the programs' own files
// never do.
TEST_F(RegularFileTest, ReplacementIsWholeOrNothing) {
  using platform::TargetRule;
  ::chmod(dir.Path("target").c_str(), 0640);
  // OwnFile applies to the programs' own files, which are never reached through a link.
  ASSERT_TRUE(platform::ReplaceFile(folder_, "target", "new bytes", TargetRule::OwnFile));
  EXPECT_EQ(ReadFileBytes(dir.Path("target")), "new bytes");
  struct stat st {};
  ASSERT_EQ(::stat(dir.Path("target").c_str(), &st), 0);
  // The replacement takes the old file's permission bits.
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // its permissions kept

  platform::FileReplacement open;
  ASSERT_TRUE(open.Begin(folder_, "target", TargetRule::OwnFile));
  ASSERT_TRUE(platform::WriteAll(open.Fd(), "half"));
  // Bytes written after Begin stay in the temporary until the replacement is finished.
  EXPECT_EQ(ReadFileBytes(dir.Path("target")), "new bytes");  // not yet
  open.Discard();
  // Discard removes the temporary, so only the target is left.
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"target"}));

  std::filesystem::create_symlink(dir.Path("target"), dir.Path("link"));
  // For an own file a link is refused with ELOOP, and the link is left in place.
  EXPECT_FALSE(platform::ReplaceFile(folder_, "link", "x", TargetRule::OwnFile));
  EXPECT_EQ(errno, ELOOP);
  // UserOutput follows the link: the file it points to is replaced and the link remains a link.
  ASSERT_TRUE(platform::ReplaceFile(folder_, "link", "through", TargetRule::UserOutput));
  EXPECT_EQ(ReadFileBytes(dir.Path("target")), "through");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link")));

  ASSERT_EQ(::mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  EXPECT_FALSE(platform::ReplaceFile(folder_, "fifo", "x", TargetRule::UserOutput));
  EXPECT_EQ(errno, EINVAL);
  // An absolute name reaches outside the folder, but the target is still not a regular file and is
  // refused with EINVAL.
  EXPECT_FALSE(platform::ReplaceFile(folder_, "/dev/null", "x", TargetRule::UserOutput));
  EXPECT_EQ(errno, EINVAL);
  // The failures left no temporaries behind.
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"fifo", "link", "target"}));
}

// The start of a file, bounded: a file that never ends (a device) or never
// starts (a FIFO without a writer) is no regular file and fails at once.
TEST_F(RegularFileTest, ReadsTheStartOfRegularFilesOnly) {
  WriteFileBytes(dir.Path("ten"), "0123456789");
  ASSERT_EQ(::mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  // The link reaches /dev/zero, which would never give an end of file.
  std::filesystem::create_symlink("/dev/zero", dir.Path("zero"));
  std::filesystem::create_symlink(dir.Path("ten"), dir.Path("link"));
  struct Case {
    std::string name;
    size_t limit;
    FileStart::Status status;
    std::string bytes;
    bool cut;
  };
  // Limit 9 and limit 0 set `cut` because bytes remain past the limit. A missing file is Missing,
  // apart from Failed. A FIFO, a device and a folder fail at once, without waiting or reading.
  const std::vector<Case> cases = {
      {"ten", 10, FileStart::Status::Read, "0123456789", false},
      {"ten", 9, FileStart::Status::Read, "012345678", true},
      {"ten", 0, FileStart::Status::Read, "", true},
      {"link", 100, FileStart::Status::Read, "0123456789", false},  // reading changes nothing
      {"missing", 100, FileStart::Status::Missing, "", false},
      {"fifo", 100, FileStart::Status::Failed, "", false},
      {"zero", 100, FileStart::Status::Failed, "", false},
      {".", 100, FileStart::Status::Failed, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " limit " + std::to_string(c.limit));
    const FileStart got = platform::ReadFileStart(folder_, c.name, c.limit);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.bytes, c.bytes);
    EXPECT_EQ(got.cut, c.cut);
  }
}

}  // namespace
