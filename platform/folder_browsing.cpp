/*
 * Moves the current directory for the folder dialogs and reports where it ended up, turning list
 * and drive entries into paths.
 */
#include "platform/folder_browsing.h"

#include "platform/dir_listing.h"
#include "platform/text_translation.h"

namespace platform {

std::string Inside(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.ends_with('/') ? dir + name : dir + "/" + name;
}

std::string EnterListedFolder(const std::string& shown, const std::string& entry) {
  SetCurrentDirectory(Inside(shown, TrimFolderEntry(entry)));
  // The chdir result is ignored: the returned current directory shows whether the move happened;
  // "[..]" becomes shown/.. here.
  return CurrentDirectory();
}

// A root here is a folder of its own; moving there is the change of drive.
std::string ChangeDrive(const std::string& entry, UserPrompts& prompts) {
  const std::string root = TrimDriveEntry(entry);
  if (!SetCurrentDirectory(root)) {
    prompts.ShowMessage(Translate("platform::FolderBrowsing", kCannotChangeDriveText) + root, "",
                        MessageIcon::Warning);
  }
  return CurrentDirectory();
}

std::string DriveEntryFor(const std::string& dir) {
  const std::string home = HomeFolder();
  if (home != "/" && !home.empty() &&
      (dir == home || dir.starts_with(home.ends_with('/') ? home : home + "/"))) {
    return "[-" + home + "-]";
  }
  return "[-/-]";
}

}  // namespace platform
