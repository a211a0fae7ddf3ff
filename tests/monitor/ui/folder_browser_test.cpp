/*
 * Checks how a dated subfolder name is proposed and how the folder browser moves through the file
 * system. ProposeSubfolder takes a folder's entry names, or nullopt for a listing that failed,
 * plus a time, and returns the proposed name and whether its box is enabled. FolderBrowser works
 * on the process's current directory. Fill lists that directory and its roots, and EnterFolder and
 * ChangeRoot move by the bracketed labels that Fill produced. CreateFolder and Confirm make
 * folders from m_newFolderName, and warnings go to the ScriptedPrompts the browser was built with.
 * The fixture fixes the clock at kDay, so dated names in these tests carry the prefix 061214.
 */
#include "monitor/core/windows/folder_browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "monitor/core/windows/session_subfolder.h"
#include "platform/dir_listing.h"
#include "platform/local_clock.h"
#include "tests/support/scoped_env_var.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"

namespace monitor {

namespace {

using platform::MakeSystemTime;
using testing_support::ScriptedPrompts;

// Gives the prefix 061214: two digits each of year, month and day, as the check for 2000-01-02
// giving 000102 also shows.
const platform::SystemTime kDay = MakeSystemTime(2006, 12, 14, 10, 30, 0);

TEST(SessionSubfolder, ProposalForEachFolderContent) {
  struct Case {
    std::vector<std::string> names;
    const char* name;
    bool enabled;
  };
  // The highest letter-digit suffix after the day's prefix wins, and its successor is proposed. A7
  // and B3 give B4 in either order, a9 is read like A9 and rolls to B0, and Z9 has no successor,
  // so it gives asterisks and a disabled box. A name that only starts with the prefix, without a
  // letter and a digit in places seven and eight, lifts the proposal to A1. Names of other days
  // leave it at A0.
  const std::vector<Case> cases = {
      {{}, "061214A0", true},
      {{"061214A0", "061214A1"}, "061214A2", true},
      {{"061214a9"}, "061214B0", true},
      {{"061214B3", "061214A7"}, "061214B4", true},
      {{"061214A7", "061214B3"}, "061214B4", true},
      {{"061214xyz"}, "061214A1", true},  // the day's prefix, not the pattern
      {{"061214"}, "061214A1", true},     // exactly the prefix
      {{"061214Z9"}, "******", false},
      {{"061214Y9"}, "061214Z0", true},
      {{"061214C5 old run"}, "061214C6", true},                   // characters after the eighth ignored
      {{"061213B5", "161214A3", "x061214A3"}, "061214A0", true},  // other days and names
      {{"0612141", "061214A", "061214AA"}, "061214A1", true},
  };
  for (const Case& c : cases) {
    const SubfolderProposal p = ProposeSubfolder(c.names, kDay);
    // The first name is streamed so a failing case can be told apart; a case with no names streams
    // an empty string.
    EXPECT_EQ(p.name, c.name) << (c.names.empty() ? "" : c.names.front());
    EXPECT_EQ(p.boxEnabled, c.enabled) << c.name;
  }
  // nullopt stands for a folder that could not be listed, which gives ERROR with the box disabled.
  const SubfolderProposal failed = ProposeSubfolder(std::nullopt, kDay);
  EXPECT_EQ(failed.name, "ERROR");
  EXPECT_FALSE(failed.boxEnabled);
  EXPECT_EQ(SessionDatePrefix(MakeSystemTime(2000, 1, 2, 0, 0, 0)), "000102");
}

// A temporary folder made current, with HOME pointing into it, so the roots are
// "/" and that home.
class FolderBrowserTest : public ::testing::Test {
 protected:
  // Both home_ and the HOME variable name dir_.Path("home"), so the home root the browser lists is
  // this folder, and the browser starts in its logs subfolder.
  FolderBrowserTest() {
    home_ = dir_.Path("home");
    std::filesystem::create_directories(home_ + "/logs");
    platform::SetCurrentDirectory(home_ + "/logs");
  }
  static void MakeDir(const std::string& path) { std::filesystem::create_directories(path); }

  // Declared first, so it is constructed before any directory change and restores the directory
  // after all other members are gone.
  testing_support::CurrentDirGuard guard_;
  testing_support::TempDir dir_;
  testing_support::ScopedEnvVar homeVar_{"HOME", dir_.Path("home")};
  std::string home_;
  // Declared before the ScopedClock that installs it, since members are built in declaration
  // order.
  platform::ManualClock clock_{kDay};
  platform::ScopedClock scopedClock_{clock_};
  ScriptedPrompts prompts_;
  // Built after prompts_, which it reports to, and before the constructor body changes directory,
  // so each test calls Fill to read the folder.
  FolderBrowser browser_{prompts_};
};

TEST_F(FolderBrowserTest, FillListsSubfoldersRootsAndTheProposal) {
  const std::string logs = home_ + "/logs";
  MakeDir(logs + "/061214A0");
  MakeDir(logs + "/beta");
  MakeDir(logs + "/Alpha");
  testing_support::WriteFileBytes(logs + "/061214A1", "a file counts too");
  testing_support::WriteFileBytes(logs + "/notes.txt", "");

  browser_.Fill();
  // Only directories are listed, each in brackets after [..]. The file named 061214A1 is left out
  // here, yet it still counts for the proposal, which therefore becomes A2.
  EXPECT_EQ(browser_.m_folders, (std::vector<std::string>{"[..]", "[061214A0]", "[Alpha]", "[beta]"}));
  // Roots take the form [-path-], and m_rootText names the home root because the current folder
  // lies under it.
  EXPECT_EQ(browser_.m_roots, (std::vector<std::string>{"[-/-]", "[-" + home_ + "-]"}));
  EXPECT_EQ(browser_.m_rootText, "[-" + home_ + "-]");
  EXPECT_EQ(browser_.m_currentFolder, logs);
  EXPECT_EQ(browser_.m_subfolderName, "061214A2");
  EXPECT_TRUE(browser_.m_subfolder);
  EXPECT_TRUE(browser_.m_subfolderEnabled);
  EXPECT_TRUE(prompts_.All().empty());
}

TEST_F(FolderBrowserTest, EnteringFoldersFollowsTheCurrentDirectory) {
  const std::string logs = home_ + "/logs";
  MakeDir(logs + "/run/061214Z9");
  MakeDir(logs + "/other");
  browser_.Fill();

  // Labels are passed as Fill shows them, brackets included.
  browser_.EnterFolder("[run]");
  EXPECT_EQ(platform::CurrentDirectory(), logs + "/run");
  EXPECT_EQ(browser_.m_currentFolder, logs + "/run");
  EXPECT_EQ(browser_.m_folders, (std::vector<std::string>{"[..]", "[061214Z9]"}));
  // The proposal follows each folder entered; what the chooser's box shows
  // for it is the chooser's test.
  EXPECT_EQ(browser_.m_subfolderName, "******");

  // Back in logs, whose entries run and other carry no date, the proposal returns to A0.
  browser_.EnterFolder("[..]");
  EXPECT_EQ(browser_.m_currentFolder, logs);
  EXPECT_EQ(browser_.m_subfolderName, "061214A0");

  // A folder that vanished meanwhile: no move, no message.
  std::filesystem::remove(logs + "/other");
  // The list is still refreshed, so other disappears from it.
  browser_.EnterFolder("[other]");
  EXPECT_EQ(platform::CurrentDirectory(), logs);
  EXPECT_EQ(browser_.m_folders, (std::vector<std::string>{"[..]", "[run]"}));
  EXPECT_TRUE(prompts_.All().empty());
}

TEST_F(FolderBrowserTest, ChangingRoots) {
  browser_.Fill();
  // At / there is no [..] entry, and ChangeRoot leaves the proposal made by Fill untouched.
  browser_.ChangeRoot("[-/-]");
  EXPECT_EQ(platform::CurrentDirectory(), "/");
  EXPECT_EQ(browser_.m_currentFolder, "/");
  ASSERT_FALSE(browser_.m_folders.empty());
  EXPECT_NE(browser_.m_folders.front(), "[..]");
  // The proposal stays the one made for the folder the chooser started in.
  EXPECT_EQ(browser_.m_subfolderName, "061214A0");

  browser_.ChangeRoot("[-" + home_ + "-]");
  EXPECT_EQ(browser_.m_currentFolder, home_);
  EXPECT_EQ(browser_.m_folders, (std::vector<std::string>{"[..]", "[logs]"}));

  const std::string gone = dir_.Path("gone");
  // A root that does not exist gives one warning with no caption and leaves the folder and list as
  // they were.
  browser_.ChangeRoot("[-" + gone + "-]");
  ASSERT_EQ(prompts_.All().size(), 1u);
  EXPECT_EQ(prompts_.All()[0].text, "Не могу сменить диск на " + gone);
  EXPECT_EQ(prompts_.All()[0].caption, "");
  EXPECT_EQ(prompts_.All()[0].icon, platform::MessageIcon::Warning);
  EXPECT_EQ(browser_.m_currentFolder, home_);
  EXPECT_EQ(browser_.m_folders, (std::vector<std::string>{"[..]", "[logs]"}));
}

TEST_F(FolderBrowserTest, CreatingFolders) {
  const std::string logs = home_ + "/logs";
  browser_.Fill();
  browser_.m_newFolderName = "new";
  // The name is taken relative to the current folder. The list is refreshed but the folder is not
  // entered, and the typed name stays.
  browser_.CreateFolder();
  EXPECT_TRUE(std::filesystem::is_directory(logs + "/new"));
  EXPECT_EQ(browser_.m_folders, (std::vector<std::string>{"[..]", "[new]"}));
  EXPECT_EQ(platform::CurrentDirectory(), logs);  // created, not entered
  EXPECT_EQ(browser_.m_newFolderName, "new");
  EXPECT_TRUE(prompts_.All().empty());

  // An absolute name; then names that cannot be created.
  browser_.m_newFolderName = dir_.Path("elsewhere");
  browser_.CreateFolder();
  EXPECT_TRUE(std::filesystem::is_directory(dir_.Path("elsewhere")));
  // An existing folder and a path whose parent is missing both fail with the same warning.
  for (const char* bad : {"new", "missing/parent"}) {
    prompts_.Clear();
    browser_.m_newFolderName = bad;
    browser_.CreateFolder();
    ASSERT_EQ(prompts_.All().size(), 1u) << bad;
    EXPECT_EQ(prompts_.All()[0].text, kCannotCreateFolderText);
    EXPECT_EQ(prompts_.All()[0].caption, "");
    EXPECT_EQ(prompts_.All()[0].icon, platform::MessageIcon::Warning);
  }
  prompts_.Clear();
  browser_.m_newFolderName.clear();
  // An empty name does nothing and says nothing.
  browser_.CreateFolder();
  EXPECT_TRUE(prompts_.All().empty());
}

TEST_F(FolderBrowserTest, ConfirmCreatesAndEntersTheTypedFolder) {
  const std::string logs = home_ + "/logs";
  browser_.Fill();
  browser_.m_newFolderName = "new";
  // Confirm makes the typed folder and enters it without recomputing the proposal, which stays A0
  // from Fill.
  browser_.Confirm();
  EXPECT_EQ(platform::CurrentDirectory(), logs + "/new");
  EXPECT_EQ(browser_.m_currentFolder, logs + "/new");
  EXPECT_EQ(browser_.m_subfolderName, "061214A0");  // proposed for the folder before
  EXPECT_TRUE(prompts_.All().empty());

  // A folder that exists (made with "Создать папку" and then OK): entered without a word.
  platform::SetCurrentDirectory(logs);
  browser_.m_newFolderName = "made";
  browser_.CreateFolder();
  browser_.Confirm();
  EXPECT_TRUE(prompts_.All().empty());
  EXPECT_EQ(platform::CurrentDirectory(), logs + "/made");

  // A name taken by a file cannot be made, and says so.
  platform::SetCurrentDirectory(logs);
  testing_support::WriteFileBytes(logs + "/plain", "");
  browser_.m_newFolderName = "plain";
  // The file blocks the folder, so one warning is shown and the directory does not change.
  browser_.Confirm();
  EXPECT_EQ(prompts_.All().size(), 1u);
  EXPECT_EQ(platform::CurrentDirectory(), logs);

  // Nothing typed: the current folder is chosen.
  prompts_.Clear();
  platform::SetCurrentDirectory(logs);
  browser_.m_newFolderName.clear();
  // With an empty name Confirm keeps the current folder, and m_currentFolder stays logs.
  browser_.Confirm();
  EXPECT_EQ(browser_.m_currentFolder, logs);
  EXPECT_TRUE(prompts_.All().empty());
}

TEST_F(FolderBrowserTest, UnreadableFolderProposesError) {
  // Root ignores read permission, so the listing would not fail and the test would prove nothing.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  const std::string locked = home_ + "/logs/locked";
  MakeDir(locked);
  platform::SetCurrentDirectory(locked);
  // Owner execute only: the folder can be entered but not read, so its listing fails.
  chmod(locked.c_str(), 0100);  // enter, but not list
  browser_.Fill();
  EXPECT_EQ(browser_.m_subfolderName, "ERROR");
  EXPECT_FALSE(browser_.m_subfolder);
  EXPECT_FALSE(browser_.m_subfolderEnabled);
  // Read and write come back so the temporary folder can be removed.
  chmod(locked.c_str(), 0700);
}

}  // namespace

}  // namespace monitor
