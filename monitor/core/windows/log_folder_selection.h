#pragma once
#include <functional>
#include <string>

#include "platform/text_translation.h"
#include "platform/user_prompts.h"

namespace monitor {

// What the folder chooser leaves behind besides the current directory.
struct ChooserOutcome {
  bool accepted = false;
  bool subfolder = false;
  std::string subfolderName;
};

// The main dialog's side of the folder button, as hooks into the dialog.
struct LogFolderHooks {
  // Dialog data exchange: true takes the controls into the members.
  std::function<void(bool toMembers)> exchange;
  // Runs the chooser modally in the current directory.
  std::function<ChooserOutcome()> runChooser;
  std::function<void()> writeRegistry;
};

// The folder button's step before the chooser: savingPath (its session
// subfolder already gone) gets a trailing "/" and becomes the current folder,
// where the chooser starts. An empty path, or one that cannot be entered, is
// replaced by the home folder; only the empty one also enters it.
void EnterChooserStart(std::string& savingPath);

// The folder button once the log folder has been made current (or the home
// folder put in its place): runs the chooser there, then takes the chosen
// folder, plus the proposed session subfolder when asked for, into savingPath.
// A cancel goes back to the folder the chooser started in.
void ChooseLogFolder(std::string& savingPath, const LogFolderHooks& hooks, platform::UserPrompts& prompts);

inline constexpr const char* kCannotRestoreFolderText =
    QUORREL_TR_NOOP("monitor::LogFolderSelection", "Не удалось сменить папку");

}  // namespace monitor
