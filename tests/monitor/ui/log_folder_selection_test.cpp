/*
 * Tests ChooseLogFolder against hooks that stand in for the main dialog: `edit_` plays the edit
 * box, `path_` the member, `registry_` records each registry write, and a scripted chooser notes
 * the current directory it starts in, runs an optional `browse` step, then returns a set outcome.
 * Each test starts the chooser in the data folder with a held path ending in "/". It then checks
 * the member, the box, the registry writes, the current directory and any message shown.
 */
#include "monitor/core/windows/log_folder_selection.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dir_listing.h"
#include "tests/support/scoped_env_var.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"

namespace monitor {

namespace {

// The main dialog's side around a scripted chooser: the edit box, the
// registry writes and where the chooser started.
class ChooseLogFolderTest : public ::testing::Test {
 protected:
  // Every test begins in the temporary root. `guard_` is declared first, so it is destroyed last
  // and restores the directory after the temporary folders go.
  ChooseLogFolderTest() {
    home_ = dir_.Path("home");
    data_ = dir_.Path("data");
    std::filesystem::create_directories(home_);
    std::filesystem::create_directories(data_);
    platform::SetCurrentDirectory(dir_.path());
  }

  // Runs the chooser side of the folder button in `start` with the path
  // `held`; the chooser records where it started, then does `browse` and
  // returns `outcome`.
  void Run(
      const std::string& start, const std::string& held, ChooserOutcome outcome,
      const std::function<void()>& browse = [] {}) {
    platform::SetCurrentDirectory(start);
    path_ = held;
    edit_ = held;
    LogFolderHooks hooks;
    // true copies the box into the member, false copies the member back to the box, the two
    // directions of a dialog's data exchange.
    hooks.exchange = [this](bool toMembers) {
      if (toMembers)
        path_ = edit_;
      else
        edit_ = path_;
    };
    // Captures `outcome` and `browse` by reference, so it is only valid while ChooseLogFolder runs
    // inside this call.
    hooks.runChooser = [&] {
      chooserStart_ = platform::CurrentDirectory();
      browse();
      return outcome;
    };
    // Stores the member's value at each write, so a test sees both how often and what was written.
    hooks.writeRegistry = [this] { registry_.push_back(path_); };
    ChooseLogFolder(path_, hooks, prompts_);
  }

  testing_support::CurrentDirGuard guard_;
  testing_support::TempDir dir_;
  testing_support::ScopedEnvVar homeVar_{"HOME", dir_.Path("home")};
  std::string home_, data_;
  std::string edit_, path_ = "held before", chooserStart_;
  std::vector<std::string> registry_;
  testing_support::ScriptedPrompts prompts_;
};

TEST_F(ChooseLogFolderTest, ChosenFolderWithAndWithoutTheSubfolder) {
  struct Case {
    bool box;
    std::string name;
    std::string expected;
  };
  // A checked box appends the name, an unchecked one keeps the folder, and the names "******" and
  // "ERROR" keep the folder even when checked.
  const std::vector<Case> cases = {
      {true, "061214A2", data_ + "/061214A2"},
      {false, "061214A2", data_},
      {true, "******", data_},
      {true, "ERROR", data_},
  };
  for (const Case& c : cases) {
    registry_.clear();
    Run(data_, data_ + "/", {true, c.box, c.name});
    EXPECT_EQ(chooserStart_, data_) << c.name;
    EXPECT_EQ(path_, c.expected) << c.name;
    EXPECT_EQ(edit_, c.expected) << c.name;
    // The registry is written once, before the chosen path is taken over.
    EXPECT_EQ(registry_, std::vector<std::string>{data_ + "/"}) << c.name;
    // No browse step runs here, so the directory stays where the chooser started.
    EXPECT_EQ(platform::CurrentDirectory(), data_);
  }
  EXPECT_TRUE(prompts_.All().empty());
}

TEST_F(ChooseLogFolderTest, ChosenRoot) {
  // With the root chosen the name follows a single slash ("/061214A0"), and an unchecked box
  // leaves just "/".
  Run(data_, data_ + "/", {true, true, "061214A0"}, [] { platform::SetCurrentDirectory("/"); });
  EXPECT_EQ(path_, "/061214A0");
  Run(data_, data_ + "/", {true, false, "061214A0"}, [] { platform::SetCurrentDirectory("/"); });
  EXPECT_EQ(path_, "/");
}

TEST_F(ChooseLogFolderTest, CancelGoesBackToWhereTheChooserStarted) {
  Run(data_, data_ + "/", {false, true, "061214A1"}, [] { platform::SetCurrentDirectory("/"); });
  EXPECT_EQ(platform::CurrentDirectory(), data_);
  EXPECT_EQ(path_, data_);
  EXPECT_EQ(edit_, data_);
  EXPECT_EQ(registry_, std::vector<std::string>{data_});
  EXPECT_TRUE(prompts_.All().empty());
}

TEST_F(ChooseLogFolderTest, CancelWhenTheStartFolderVanished) {
  Run(data_, data_ + "/", {false, false, ""}, [this] {
    platform::SetCurrentDirectory("/");
    // The start folder is removed after leaving it, so going back to it fails and the error
    // message is shown.
    std::filesystem::remove(data_);
  });
  ASSERT_EQ(prompts_.All().size(), 1u);
  EXPECT_EQ(prompts_.All()[0].text, "Не удалось сменить папку");
  EXPECT_EQ(prompts_.All()[0].caption, "Ошибка");
  EXPECT_EQ(prompts_.All()[0].icon, platform::MessageIcon::Error);
  EXPECT_TRUE(registry_.empty());
  EXPECT_EQ(path_, data_);
  EXPECT_EQ(edit_, data_ + "/");  // the controls keep what they showed
}

}  // namespace

}  // namespace monitor
