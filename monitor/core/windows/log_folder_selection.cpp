/*
 * Makes the log folder button work in two steps. EnterChooserStart makes the saving path the
 * process's current directory, so the chooser opens there. ChooseLogFolder runs the chooser
 * through the dialog's hooks and takes its result. The current directory carries the choice
 * between the two: the chooser moves it, and ChooseLogFolder reads it back on accept or restores
 * it on cancel.
 */
#include "monitor/core/windows/log_folder_selection.h"

#include "monitor/core/windows/session_subfolder.h"
#include "monitor/resources/resource_ids.h"
#include "platform/dir_listing.h"
#include "platform/text_translation.h"

namespace monitor {

void EnterChooserStart(std::string& savingPath) {
  if (!savingPath.empty()) {
    if (!savingPath.ends_with('/')) savingPath += '/';
    if (!platform::SetCurrentDirectory(savingPath)) savingPath = platform::HomeFolder();
  } else {
    savingPath = platform::HomeFolder();
    platform::SetCurrentDirectory(savingPath);
  }
}

void ChooseLogFolder(std::string& savingPath, const LogFolderHooks& hooks, platform::UserPrompts& prompts) {
  const std::string previous = platform::CurrentDirectory();
  const ChooserOutcome outcome = hooks.runChooser();
  if (outcome.accepted) {
    // The registry gets the folder the choice started from; the new one follows at Start.
    hooks.writeRegistry();
    savingPath = platform::CurrentDirectory();
    // Neither marker name is a real folder, so a proposal that failed or ran out leaves the chosen
    // folder as it is.
    if (outcome.subfolder && outcome.subfolderName != kSubfolderSearchFailed &&
        outcome.subfolderName != kNoSubfolderLeft) {
      // Trailing spaces and slashes are cut so exactly one '/' joins the subfolder: "/logs//" plus
      // a name N becomes "/logs/N".
      while (!savingPath.empty() && (savingPath.back() == ' ' || savingPath.back() == '/')) {
        savingPath.pop_back();
      }
      savingPath += '/' + outcome.subfolderName;
    }
    // False sends the members to the controls, so the dialog shows the new path.
    hooks.exchange(false);
    return;
  }
  // If the old folder cannot be entered again, only the error is shown: the controls and the
  // registry are left untouched.
  savingPath = previous;
  if (!platform::SetCurrentDirectory(previous)) {
    prompts.ShowMessage(platform::Translate("monitor::LogFolderSelection", kCannotRestoreFolderText),
                        platform::TranslateResource(kErrorCaption), platform::MessageIcon::Error);
    return;
  }
  hooks.exchange(false);
  hooks.writeRegistry();
}

}  // namespace monitor
