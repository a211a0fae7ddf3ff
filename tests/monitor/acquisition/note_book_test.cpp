// Notes appended to the log folder's "notes" file at once, whole, through
// the folder's descriptor; a note that cannot be written waits and goes later.
#include "monitor/core/session/note_book.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "logformat/notes_file.h"
#include "platform/unique_fd.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace monitor {

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

constexpr int64_t kMoment = 1'765'972'800'000;  // a calendar millisecond in December 2025

platform::UniqueFd HoldFolder(const std::string& path) {
  return platform::UniqueFd(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

TEST(NoteBook, EachNoteIsOnTheDiskAsOneLineWhenAddReturns) {
  TempDir dir;
  const platform::UniqueFd folder = HoldFolder(dir.path());
  NoteBook book;
  book.SetFolder(folder.Get(), true);
  ASSERT_EQ(book.Add(kMoment, "загрузка\tшихты\r\nвторая строка"), NoteBook::AddResult::Added);
  EXPECT_EQ(book.Waiting(), 0u);
  const std::string first = ReadFileBytes(dir.Path("notes"));
  EXPECT_EQ(first, logformat::NoteLine(kMoment, "загрузка шихты  вторая строка"));
  ASSERT_EQ(book.Add(kMoment + 1500, "  печь закрыта "), NoteBook::AddResult::Added);
  const logformat::NotesRead read = logformat::ParseNotes(ReadFileBytes(dir.Path("notes")));
  ASSERT_EQ(read.notes.size(), 2u);
  EXPECT_EQ(read.unreadLines, 0);
  EXPECT_EQ(read.notes[1], (logformat::Note{kMoment + 1500, "печь закрыта"}));
  // Nothing left of a blank note: nothing written, nothing kept.
  EXPECT_EQ(book.Add(kMoment + 2000, " \t\r\n"), NoteBook::AddResult::Empty);
  EXPECT_EQ(book.Notes().size(), 2u);
  // A notes file that was there (an earlier Start of the same recording) keeps its lines.
  NoteBook again;
  again.SetFolder(folder.Get(), true);
  again.Add(kMoment + 9000, "третья");
  EXPECT_EQ(logformat::ParseNotes(ReadFileBytes(dir.Path("notes"))).notes.size(), 3u);
  EXPECT_EQ(again.Notes().size(), 1u);
}

TEST(NoteBook, NothingPlantedAtTheNameIsWrittenThroughOrWaitedOn) {
  TempDir dir;
  const std::string outside = dir.Path("outside");
  WriteFileBytes(outside, "keep");
  struct Planted {
    const char* what;
    void (*plant)(const std::string& at, const std::string& outside);
  };
  const Planted cases[] = {
      {"symbolic link",
       [](const std::string& at, const std::string& o) { ASSERT_EQ(::symlink(o.c_str(), at.c_str()), 0); }},
      {"hard link",
       [](const std::string& at, const std::string& o) { ASSERT_EQ(::link(o.c_str(), at.c_str()), 0); }},
      {"FIFO", [](const std::string& at, const std::string&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
      {"folder", [](const std::string& at, const std::string&) { ASSERT_EQ(::mkdir(at.c_str(), 0700), 0); }},
  };
  for (const Planted& p : cases) {
    SCOPED_TRACE(p.what);
    const std::string log = dir.Path(std::string("log-") + p.what);
    std::filesystem::create_directory(log);
    p.plant(log + "/notes", outside);
    const platform::UniqueFd folder = HoldFolder(log);
    NoteBook book;
    book.SetFolder(folder.Get(), true);
    const auto before = std::chrono::steady_clock::now();
    ASSERT_EQ(book.Add(kMoment, "note"), NoteBook::AddResult::Added);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    EXPECT_EQ(book.Waiting(), 1u);  // kept, not lost
    EXPECT_EQ(ReadFileBytes(outside), "keep");
    // Once the thing in the way is gone, the note goes, in its place in order.
    std::filesystem::remove(log + "/notes");
    book.Add(kMoment + 1000, "next");
    EXPECT_EQ(book.Waiting(), 0u);
    EXPECT_EQ(ReadFileBytes(log + "/notes"),
              logformat::NoteLine(kMoment, "note") + logformat::NoteLine(kMoment + 1000, "next"));
  }
}

TEST(NoteBook, WaitingNotesStayWithTheirFolderAndGoWhenItWorksAgain) {
  TempDir dir;
  const std::string first = dir.Path("first");
  const std::string second = dir.Path("second");
  std::filesystem::create_directory(first);
  std::filesystem::create_directory(second);
  std::filesystem::create_directory(first + "/notes");  // in the way for now
  NoteBook book;
  {
    const platform::UniqueFd folder = HoldFolder(first);
    book.SetFolder(folder.Get(), true);
  }  // the book holds the folder by a descriptor of its own
  book.Add(kMoment, "one");
  book.Add(kMoment + 1, "two");
  EXPECT_EQ(book.Waiting(), 2u);
  EXPECT_FALSE(book.Flush());
  EXPECT_EQ(errno, EISDIR);
  ASSERT_EQ(book.WaitingLines().size(), 2u);
  EXPECT_EQ(book.WaitingLines()[0], logformat::NoteLine(kMoment, "one"));

  // The next run's folder: its notes wait behind the older ones, which keep their folder.
  const platform::UniqueFd next = HoldFolder(second);
  book.SetFolder(next.Get(), true);
  EXPECT_TRUE(book.Notes().empty());
  book.Add(kMoment + 2, "three");
  EXPECT_EQ(book.Waiting(), 3u);
  std::filesystem::remove(first + "/notes");
  EXPECT_TRUE(book.Flush());
  EXPECT_EQ(ReadFileBytes(first + "/notes"),
            logformat::NoteLine(kMoment, "one") + logformat::NoteLine(kMoment + 1, "two"));
  EXPECT_EQ(ReadFileBytes(second + "/notes"), logformat::NoteLine(kMoment + 2, "three"));
}

}  // namespace

namespace {

// A note that does not fit leaves no part of itself: the lines before stay
// whole, and the note waits for room.
TEST(NoteBook, AWriteThatStopsPartWayLeavesNoHalfLine) {
  TempDir dir;
  const platform::UniqueFd folder = HoldFolder(dir.path());
  NoteBook book;
  book.SetFolder(folder.Get(), true);
  book.Add(kMoment, "first");
  const std::string before = ReadFileBytes(dir.Path("notes"));
  {
    testing_support::ScopedFileSizeLimit limit(before.size() + 10);
    EXPECT_EQ(book.Add(kMoment + 1, "a note longer than the ten bytes left"), NoteBook::AddResult::Added);
    EXPECT_EQ(book.Waiting(), 1u);
    EXPECT_EQ(ReadFileBytes(dir.Path("notes")), before);
  }
  EXPECT_TRUE(book.Flush());
  EXPECT_EQ(logformat::ParseNotes(ReadFileBytes(dir.Path("notes"))).notes.size(), 2u);
}

}  // namespace

}  // namespace monitor
