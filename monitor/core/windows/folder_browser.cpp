/*
 * The folder chooser's rules without a window: the public fields mirror the dialog's controls and
 * each method refills them from the file system. ProposeSubfolder asks for a name from today's
 * date and the current directory's entries that already start with that date's prefix, and
 * switches the check box off when the proposal disables it. Creating and confirming act relative
 * to the process's current directory.
 */
#include "monitor/core/windows/folder_browser.h"

#include <sys/stat.h>

#include "monitor/core/windows/session_subfolder.h"
#include "platform/dir_listing.h"
#include "platform/folder_browsing.h"
#include "platform/local_clock.h"
#include "platform/text_translation.h"

namespace monitor {

void FolderBrowser::Fill() {
  ProposeSubfolder();
  ListFolders();
  m_roots = platform::ListRoots();
  m_currentFolder = platform::CurrentDirectory();
  m_rootText = platform::DriveEntryFor(m_currentFolder);
}

void FolderBrowser::ProposeSubfolder() {
  m_subfolderEnabled = true;
  const platform::SystemTime today = platform::Clock().Now();
  // Only entries starting with today's session prefix count towards the proposal.
  const SubfolderProposal p =
      monitor::ProposeSubfolder(EntriesStartingWith(".", SessionDatePrefix(today)), today);
  m_subfolderName = p.name;
  if (!p.boxEnabled) {
    m_subfolder = false;
    m_subfolderEnabled = false;
  }
}

void FolderBrowser::EnterFolder(const std::string& entry) {
  m_currentFolder = platform::EnterListedFolder(m_currentFolder, entry);
  ProposeSubfolder();
  ListFolders();
}

void FolderBrowser::ChangeRoot(const std::string& entry) {
  // ChangeRoot keeps the subfolder proposal as it was; only EnterFolder and Fill renew it.
  m_currentFolder = platform::ChangeDrive(entry, m_prompts);
  ListFolders();
}

void FolderBrowser::CreateFolder() {
  if (m_newFolderName.empty()) return;
  if (mkdir(m_newFolderName.c_str(), 0777) != 0) {
    m_prompts.ShowMessage(platform::Translate("monitor::FolderBrowser", kCannotCreateFolderText), "",
                          platform::MessageIcon::Warning);
  }
  ListFolders();
}

void FolderBrowser::Confirm() {
  // A folder that exists already (made by "Создать папку" just before) is
  // entered without a word; only one that cannot be made is reported.
  struct stat st {};
  // An existing directory skips mkdir; a missing path, or a file of that name, goes through
  // CreateFolder, whose warning comes before the move is tried.
  if (::stat(m_newFolderName.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) CreateFolder();
  platform::SetCurrentDirectory(m_newFolderName);
  m_currentFolder = platform::CurrentDirectory();
}

void FolderBrowser::ListFolders() { m_folders = platform::ListSubfolders(platform::CurrentDirectory()); }

}  // namespace monitor
