/*
 * Tests that loading a log folder also picks up the optional "notes" and "limits" files lying
 * beside the readings. The fixture writes one readings file, "0000", with a header and two
 * readings, under a UTC zone. Load builds a fresh document from that folder each time and can
 * treat the folder as still growing. The cases cover a folder without either file, parsing with
 * bad lines, a last note still being written, names that are not regular files, and a reload that
 * must drop the notes of the previous folder.
 */
#include "viewer/core/data/run_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/scoped_env.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "viewer/core/data/log_loader.h"
#include "viewer/core/data/text_file.h"

namespace {

using testing_support::ScriptedPrompts;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

// 2006-03-05 14:01:00 UTC and a second later.
constexpr int64_t kMs = 1141567260000;

class RunFilesTest : public ::testing::Test {
 protected:
  // Every test expects exactly these two readings, whatever the notes and limits files hold, so
  // the run files never add or remove readings.
  RunFilesTest() { WriteFileBytes(dir_.Path("0000"), "5.3.2006 14:1:0\r\n0 1000\r\n1 1010\r\n"); }

  // The document is new on each call, so nothing carries over between loads. The scripted prompts
  // answer quietly, so no dialog is needed.
  CSolvantaDoc Load(bool growing = false) {
    CSolvantaDoc doc;
    ScriptedPrompts quiet;
    viewer::LoadLogFolder(dir_.path(), doc, quiet, {}, growing);
    return doc;
  }

  // UTC0 makes local clock times equal UTC, so note times can be compared directly with kMs.
  testing_support::ScopedTimeZone zone_{"UTC0"};
  TempDir dir_;
};

TEST_F(RunFilesTest, AFolderWithoutThemHasNoNotesAndNoLimits) {
  const CSolvantaDoc doc = Load();
  EXPECT_EQ(doc.ReadingCount(), 2u);
  EXPECT_TRUE(doc.m_runFiles.notes.empty());
  EXPECT_EQ(doc.m_runFiles.unreadNoteLines, 0);
  EXPECT_FALSE(doc.m_runFiles.limits.Any());
}

TEST_F(RunFilesTest, NotesAndLimitsComeWithTheLogAndABadLineIsCountedNotFatal) {
  // CRLF and LF endings are mixed here. The line without a time counts as one unread line, while
  // the empty line is skipped without being counted. The +02:00 line is the same instant as kMs,
  // two hours later on its clock.
  WriteFileBytes(dir_.Path("notes"),
                 "2006-03-05T14:01:01.000+00:00\tsecond\r\n"
                 "garbage without a time\n"
                 "\n"
                 "2006-03-05T16:01:00+02:00\tfirst\n");
  WriteFileBytes(dir_.Path("limits"), "high 1300\nlow 900.5\n");
  const CSolvantaDoc doc = Load();
  ASSERT_EQ(doc.m_runFiles.notes.size(), 2u);
  // Notes come out in time order, not file order: "first" is the file's last line.
  EXPECT_EQ(doc.m_runFiles.notes[0], (logformat::Note{kMs, "first"}));
  EXPECT_EQ(doc.m_runFiles.notes[1], (logformat::Note{kMs + 1000, "second"}));
  EXPECT_EQ(doc.m_runFiles.unreadNoteLines, 1);
  EXPECT_EQ(doc.m_runFiles.limits.high, 1300.0);
  EXPECT_EQ(doc.m_runFiles.limits.low, 900.5);
  EXPECT_EQ(doc.ReadingCount(), 2u);
}

TEST_F(RunFilesTest, AGrowingFolderLeavesANoteBeingWrittenForLater) {
  // The last line has no line feed. A growing load leaves it for a later read rather than counting
  // it as unread.
  WriteFileBytes(dir_.Path("notes"), "2006-03-05T14:01:00+00:00\tdone\n2006-03-05T14:01:01+00:00\thal");
  const CSolvantaDoc following = Load(true);
  ASSERT_EQ(following.m_runFiles.notes.size(), 1u);
  EXPECT_EQ(following.m_runFiles.unreadNoteLines, 0);
  // Read in full, the last line stands as it is.
  const CSolvantaDoc whole = Load(false);
  ASSERT_EQ(whole.m_runFiles.notes.size(), 2u);
  EXPECT_EQ(whole.m_runFiles.notes[1].text, "hal");
}

TEST_F(RunFilesTest, ANotesNameThatIsNoRegularFileIsNotOpened) {
  // A FIFO would block a reader that opened it; a folder is no notes file.
  ASSERT_EQ(::mkfifo(dir_.Path("notes").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(dir_.Path("limits").c_str(), 0700), 0);
  const CSolvantaDoc doc = Load();
  EXPECT_TRUE(doc.m_runFiles.notes.empty());
  EXPECT_FALSE(doc.m_runFiles.limits.Any());
  EXPECT_EQ(doc.ReadingCount(), 2u);
}

TEST_F(RunFilesTest, ALoadOfAnotherFolderDropsTheNotesOfTheFirst) {
  WriteFileBytes(dir_.Path("notes"), "2006-03-05T14:01:00+00:00\tfirst\n");
  CSolvantaDoc doc = Load();
  ASSERT_EQ(doc.m_runFiles.notes.size(), 1u);
  ScriptedPrompts quiet;
  // This second load, of a folder that does not exist, goes into the same document. The notes of
  // the first folder must be cleared rather than kept.
  viewer::LoadLogFolder(dir_.Path("missing"), doc, quiet);
  EXPECT_TRUE(doc.m_runFiles.notes.empty());
}

}  // namespace
