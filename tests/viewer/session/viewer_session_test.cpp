#include "viewer/core/session/viewer_session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "logformat/logformat.h"
#include "platform/calendar_time.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "viewer/resources/resource_ids.h"

namespace {

using testing_support::ScriptedPrompts;
using testing_support::TempDir;
using testing_support::WriteFileBytes;
using Outcome = viewer::ViewerSession::ReadOutcome;
using Kind = viewer::LogFolderLook::Kind;

std::string Header(int hour, int minute) {
  return "5.3.2006 " + std::to_string(hour) + ":" + std::to_string(minute) + ":0\r\n";
}

void AppendBytes(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "ab");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The document as a full load of the folder gives it, growing or not.
void ExpectSameAsFullLoad(const CSolvantaDoc& doc, const std::string& folder, bool growing = true) {
  CSolvantaDoc full;
  platform::SilentPrompts quiet;
  viewer::LoadLogFolder(folder, full, quiet, {}, growing);
  ASSERT_EQ(doc.ReadingCount(), full.ReadingCount());
  for (size_t i = 0; i < doc.ReadingCount(); ++i) {
    ASSERT_EQ(doc.CalendarMsAt(i), full.CalendarMsAt(i)) << "reading " << i;
    ASSERT_EQ(std::memcmp(&doc.Series()[i].temperature, &full.Series()[i].temperature, sizeof(double)), 0)
        << "reading " << i;
  }
  EXPECT_EQ(doc.m_headerText, full.m_headerText);
}

class SessionTest : public ::testing::Test {
 protected:
  std::string Log() const { return dir_.Path("log"); }
  std::string File(int n) const { return Log() + "/" + logformat::DataFileName(n); }
  void MakeLog(const std::vector<std::string>& files) {
    std::filesystem::create_directories(Log());
    for (size_t i = 0; i < files.size(); ++i) WriteFileBytes(File(static_cast<int>(i)), files[i]);
  }
  // A tick of Follow that has to read in full: waits for the background read.
  Outcome TickThroughBackground() {
    const Outcome first = session_.FollowTick(prompts_);
    if (!session_.ReadingInBackground()) return first;
    session_.WaitForBackground();
    return session_.FollowTick(prompts_);
  }

  testing_support::ScopedTimeZone zone_{"Europe/Prague"};
  TempDir dir_;
  CSolvantaDoc doc_;
  viewer::ViewerSession session_{doc_};
  ScriptedPrompts prompts_;
};

TEST_F(SessionTest, OpensOnlyALogFolder) {
  MakeLog({Header(14, 0) + "0 1000\r\n1 1001\r\n"});
  std::filesystem::create_directories(dir_.Path("plain"));
  WriteFileBytes(dir_.Path("plain/dirinfo"), "x");
  std::filesystem::create_directories(dir_.Path("odd/0000"));  // a folder under the data file's name
  WriteFileBytes(dir_.Path("file"), "x");
  struct Case {
    std::string path;
    Kind kind;
  };
  const Case cases[] = {
      {dir_.Path("plain"), Kind::NoDataFile},
      {dir_.Path("odd"), Kind::NoDataFile},
      {dir_.Path("file"), Kind::NotAFolder},
      {dir_.Path("missing"), Kind::Missing},
      {"", Kind::Missing},
  };
  for (const Case& c : cases) {
    const viewer::ViewerSession::OpenResult opened = session_.Open(c.path, prompts_);
    EXPECT_EQ(opened.look.kind, c.kind) << c.path;
    EXPECT_TRUE(doc_.Empty()) << c.path;
    EXPECT_TRUE(session_.Folder().empty()) << c.path;
  }

  // Through a link and "..": the folder shown is the resolved one.
  std::filesystem::create_directory_symlink(Log(), dir_.Path("link"));
  const viewer::ViewerSession::OpenResult opened = session_.Open(dir_.Path("plain/../link"), prompts_);
  ASSERT_TRUE(opened.look.IsLogFolder());
  EXPECT_EQ(opened.load.outcome, viewer::LoadResult::Outcome::Complete);
  EXPECT_EQ(session_.Folder(), std::filesystem::canonical(Log()).string());
  EXPECT_EQ(doc_.ReadingCount(), 2u);

  // Not a log folder: the log shown stays.
  EXPECT_FALSE(session_.Open(dir_.Path("plain"), prompts_).look.IsLogFolder());
  EXPECT_EQ(doc_.ReadingCount(), 2u);
  EXPECT_EQ(session_.Folder(), std::filesystem::canonical(Log()).string());
  EXPECT_TRUE(prompts_.All().empty());
}

TEST_F(SessionTest, AFirstDataFileTheUserMayNotReadIsNoLogFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
  MakeLog({Header(14, 0) + "0 1000\r\n"});
  ASSERT_EQ(::chmod(File(0).c_str(), 0), 0);
  EXPECT_EQ(viewer::LookAtLogFolder(Log()).kind, Kind::NoAccess);
}

TEST_F(SessionTest, AnUnreadableLogIsShownAsFarAsItReadsAndTheMessageSaysWhy) {
  MakeLog({Header(14, 0) + "0 1000\r\n", "05.03.2006 14:5:0\r\n0 1\r\n"});
  const viewer::ViewerSession::OpenResult opened = session_.Open(Log(), prompts_);
  EXPECT_EQ(opened.load.outcome, viewer::LoadResult::Outcome::FormatError);
  EXPECT_EQ(doc_.ReadingCount(), 1u);
  EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{viewer::kFormatErrorText});

  // A header date the calendar rejects: the readings before it stay.
  MakeLog({Header(14, 0) + "0 1000\r\n", "1.1.1969 0:0:0\r\n0 1\r\n"});
  EXPECT_THROW(session_.Open(Log(), prompts_), viewer::LogCalendarError);
  EXPECT_EQ(doc_.ReadingCount(), 1u);
}

TEST_F(SessionTest, ReloadReplacesTheLogOnlyWhenTheReadWorked) {
  MakeLog({Header(14, 0) + "0 1000\r\n1 1001\r\n"});
  ASSERT_TRUE(session_.Open(Log(), prompts_).look.IsLogFolder());
  EXPECT_EQ(session_.Reload(prompts_), Outcome::Replaced);  // the same: still read anew

  WriteFileBytes(File(1), Header(14, 5) + "0 1100\r\n");
  EXPECT_EQ(session_.Reload(prompts_), Outcome::Replaced);
  EXPECT_EQ(doc_.ReadingCount(), 3u);

  // A header that fails: the message, and the log shown stays.
  WriteFileBytes(File(2), "5.3.2006 14:10:00\r\n0 1\r\n");
  EXPECT_EQ(session_.Reload(prompts_), Outcome::Failed);
  EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{viewer::kFormatErrorText});
  EXPECT_EQ(doc_.ReadingCount(), 3u);
  std::filesystem::remove(File(2));

  // A header date the calendar rejects: reported by the caller, the log kept.
  WriteFileBytes(File(2), "1.1.1969 0:0:0\r\n0 1\r\n");
  EXPECT_THROW(session_.Reload(prompts_), viewer::LogCalendarError);
  EXPECT_EQ(doc_.ReadingCount(), 3u);
  std::filesystem::remove(File(2));

  // Readings gone from the folder, or the folder out of reach: never
  // replaced by nothing.
  WriteFileBytes(File(0), Header(14, 0));
  std::filesystem::remove(File(1));
  EXPECT_EQ(session_.Reload(prompts_), Outcome::Unchanged);
  EXPECT_EQ(doc_.ReadingCount(), 3u);
  std::filesystem::remove_all(Log());
  EXPECT_EQ(session_.Reload(prompts_), Outcome::Unchanged);
  EXPECT_EQ(doc_.ReadingCount(), 3u);

  // Nothing opened yet: nothing to read.
  CSolvantaDoc other;
  viewer::ViewerSession fresh(other);
  EXPECT_EQ(fresh.Reload(prompts_), Outcome::Unchanged);
  EXPECT_EQ(fresh.FollowTick(prompts_), Outcome::Unchanged);
}

// Follow takes in only what was appended, and ends up with what a full
// load of the folder gives at every step.
TEST_F(SessionTest, FollowReadsWhatWasAppendedAsAFullLoadWould) {
  MakeLog({Header(14, 0) + "0 1000\r\n1 1001\r\n"});
  ASSERT_TRUE(session_.Open(Log(), prompts_).look.IsLogFolder());

  EXPECT_EQ(session_.FollowTick(prompts_), Outcome::Unchanged);
  const uint64_t content = doc_.ContentId();

  // Lines added to the newest file, the last one not finished yet.
  AppendBytes(File(0), "2 1002\r\n3 10");
  EXPECT_EQ(session_.FollowTick(prompts_), Outcome::Appended);
  ExpectSameAsFullLoad(doc_, Log());
  EXPECT_EQ(doc_.ReadingCount(), 3u);
  // The line gets its end, and then nothing more.
  AppendBytes(File(0), "03\r\n");
  EXPECT_EQ(session_.FollowTick(prompts_), Outcome::Appended);
  EXPECT_EQ(doc_.TemperatureAt(3), 1003);
  EXPECT_EQ(session_.FollowTick(prompts_), Outcome::Unchanged);

  // New files, the second with its header still unfinished, then an empty one.
  WriteFileBytes(File(1), Header(14, 5) + "0 1100\r\n\r\n1.5 1101\r\n");
  WriteFileBytes(File(2), "5.3.2006 14:10");
  EXPECT_EQ(session_.FollowTick(prompts_), Outcome::Appended);
  ExpectSameAsFullLoad(doc_, Log());
  AppendBytes(File(2), ":0\r\n0 1200\r\n");
  WriteFileBytes(File(3), "");
  EXPECT_EQ(session_.FollowTick(prompts_), Outcome::Appended);
  ExpectSameAsFullLoad(doc_, Log());
  // The empty file gets its header and lines later.
  AppendBytes(File(3), Header(14, 15) + "0 1300\r\n");
  EXPECT_EQ(session_.FollowTick(prompts_), Outcome::Appended);
  ExpectSameAsFullLoad(doc_, Log());
  EXPECT_EQ(doc_.ReadingCount(), 8u);
  // All of it by growing the same series.
  EXPECT_EQ(doc_.ContentId(), content);

  // Follow turned off: a last line without its end is read as it is, as a
  // load reads it; turned on again, its end is taken in.
  AppendBytes(File(3), "1 13");
  EXPECT_EQ(session_.FollowTick(prompts_, false), Outcome::Appended);
  ExpectSameAsFullLoad(doc_, Log(), false);
  AppendBytes(File(3), "01\r\n");
  EXPECT_EQ(TickThroughBackground(), Outcome::Replaced);
  ExpectSameAsFullLoad(doc_, Log());
  EXPECT_EQ(doc_.TemperatureAt(doc_.ReadingCount() - 1), 1301);
  EXPECT_TRUE(prompts_.All().empty());
}

// Anything that is not an append is read in full in the background and
// swapped in at a later tick.
TEST_F(SessionTest, FollowReadsAFolderThatChangedOtherwiseInFull) {
  const std::string first = Header(14, 0) + "0 1000\r\n1 1001\r\n2 1002\r\n";
  MakeLog({first, Header(14, 5) + "0 1100\r\n1 1101\r\n"});
  ASSERT_TRUE(session_.Open(Log(), prompts_).look.IsLogFolder());

  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {"the newest file cut short", [&] { WriteFileBytes(File(1), Header(14, 5) + "0 1100\r\n"); }},
      {"the newest file written anew in its middle, longer",
       [&] { WriteFileBytes(File(1), Header(14, 5) + "0 1190\r\n1 1191\r\n2 1192\r\n"); }},
      {"the newest file written anew, the same size",
       [&] { WriteFileBytes(File(1), Header(14, 5) + "0 1180\r\n1 1181\r\n2 1182\r\n"); }},
      {"the newest file replaced by another",
       [&] {
         WriteFileBytes(Log() + "/next", Header(14, 6) + "0 1170\r\n1 1171\r\n2 1172\r\n3 1173\r\n");
         std::filesystem::rename(Log() + "/next", File(1));
       }},
      {"the newest file gone", [&] { std::filesystem::remove(File(1)); }},
  };
  for (const Change& c : changes) {
    // Modification times can be coarse: a write in the same tick must not look unchanged.
    ::usleep(20000);
    c.apply();
    EXPECT_EQ(session_.FollowTick(prompts_), Outcome::Unchanged) << c.name;
    EXPECT_TRUE(session_.ReadingInBackground()) << c.name;
    session_.WaitForBackground();
    EXPECT_EQ(session_.FollowTick(prompts_), Outcome::Replaced) << c.name;
    ExpectSameAsFullLoad(doc_, Log());
    // From there on, appends again.
    ::usleep(20000);
    AppendBytes(File(0), "");                             // nothing: the first file is not looked at
    WriteFileBytes(File(5), Header(14, 30) + "0 1\r\n");  // not next in number: not read
    EXPECT_EQ(session_.FollowTick(prompts_), Outcome::Unchanged) << c.name;
    std::filesystem::remove(File(5));
  }
  EXPECT_TRUE(prompts_.All().empty());

  // A full read that fails: its message once taken in; the log shown stays.
  ::usleep(20000);
  WriteFileBytes(File(0), "05.03.2006 14:0:0\r\n0 1\r\n");
  const size_t shown = doc_.ReadingCount();
  EXPECT_EQ(TickThroughBackground(), Outcome::Failed);
  EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{viewer::kFormatErrorText});
  EXPECT_EQ(doc_.ReadingCount(), shown);
}

TEST_F(SessionTest, FollowStopsAtANewFileWhoseHeaderFails) {
  MakeLog({Header(14, 0) + "0 1000\r\n"});
  ASSERT_TRUE(session_.Open(Log(), prompts_).look.IsLogFolder());
  WriteFileBytes(File(1), Header(14, 5) + "0 1100\r\n");
  WriteFileBytes(File(2), "5.3.2006 14:10:00\r\n0 1\r\n");
  EXPECT_EQ(session_.FollowTick(prompts_), Outcome::Failed);
  EXPECT_EQ(prompts_.Texts(), std::vector<std::string>{viewer::kFormatErrorText});
  // The file before it was good and is shown.
  EXPECT_EQ(doc_.ReadingCount(), 2u);

  // A new file whose header date the calendar rejects: thrown at its first reading.
  MakeLog({Header(14, 0) + "0 1000\r\n"});
  std::filesystem::remove(File(1));
  std::filesystem::remove(File(2));
  ASSERT_TRUE(session_.Open(Log(), prompts_).look.IsLogFolder());
  WriteFileBytes(File(1), "1.1.1969 0:0:0\r\n0 1\r\n");
  EXPECT_THROW(session_.FollowTick(prompts_), viewer::LogCalendarError);
  EXPECT_EQ(doc_.ReadingCount(), 1u);
}

// A log whose clock went back: new readings earlier than the last ones shown.
TEST_F(SessionTest, FollowTakesInALogSteppingBackInTime) {
  MakeLog({Header(14, 0) + "0 1000\r\n600 1001\r\n"});
  ASSERT_TRUE(session_.Open(Log(), prompts_).look.IsLogFolder());
  WriteFileBytes(File(1), Header(14, 5) + "0 1100\r\n1 1101\r\n");
  EXPECT_EQ(session_.FollowTick(prompts_), Outcome::Appended);
  AppendBytes(File(1), "-400 1102\r\n");
  EXPECT_EQ(session_.FollowTick(prompts_), Outcome::Appended);
  ExpectSameAsFullLoad(doc_, Log());
  EXPECT_EQ(doc_.ReadingCount(), 5u);
}

}  // namespace

// File › Compare With… reads its run through the session: laid over the log
// at its start or at a crossing, or a message naming why there is no run.
TEST_F(SessionTest, ACompareRunIsReadThroughTheSessionAndLaidOverTheLog) {
  MakeLog({Header(14, 0) + "0 900\r\n10 1000\r\n20 1100\r\n"});
  ASSERT_EQ(session_.Load(Log(), prompts_).outcome, viewer::LoadResult::Outcome::Complete);
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(dir_.Path(name));
    WriteFileBytes(dir_.Path(name + "/0000"), bytes);
    return dir_.Path(name);
  };
  // An hour later, crossing 1000 after 30 s instead of 10 s.
  const std::string later = write("later", Header(15, 0) + "0 800\r\n20 950\r\n40 1050\r\n");
  const std::string flat = write("flat", Header(15, 0) + "0 500\r\n10 500\r\n");
  const std::string empty = write("empty", Header(15, 0));

  analysis::Alignment atStart;
  viewer::ReferenceRun run = session_.LoadReference(later, atStart, prompts_);
  ASSERT_TRUE(run.aligned);
  EXPECT_EQ(run.aligned->CalendarMsAt(0), doc_.CalendarMsAt(0));
  EXPECT_EQ(run.aligned->ReadingCount(), 3u);

  const analysis::Alignment atThousand{true, 1000.0};
  run = session_.LoadReference(later, atThousand, prompts_);
  ASSERT_TRUE(run.aligned);
  // The reference crosses 1000 at 30 s, the log at 10 s: its start goes 20 s before the log's.
  EXPECT_EQ(run.aligned->CalendarMsAt(0), doc_.CalendarMsAt(0) - 20000);

  struct Case {
    std::string folder;
    analysis::Alignment how;
    std::string messageStart;
  };
  const Case cases[] = {
      {dir_.Path("nowhere"), atStart, display::kNoLogFolderText},
      {empty, atStart, display::kCompareNoReadingsText},
      {flat, atThousand, display::kReferenceNeverCrossesText},
      {later, analysis::Alignment{true, 2000.0}, display::kLogNeverCrossesText},
  };
  for (const Case& c : cases) {
    run = session_.LoadReference(c.folder, c.how, prompts_);
    EXPECT_FALSE(run.aligned) << c.folder;
    EXPECT_EQ(run.error.rfind(c.messageStart, 0), 0u) << run.error;
  }
  // The log shown stays as it was.
  EXPECT_EQ(doc_.ReadingCount(), 3u);
}
