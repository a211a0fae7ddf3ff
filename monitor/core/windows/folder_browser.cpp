#include "monitor/core/windows/folder_browser.h"

#include <sys/stat.h>

#include "monitor/core/windows/session_subfolder.h"
#include "platform/dir_listing.h"
#include "platform/local_clock.h"

void FolderBrowser::Fill() {
  ProposeSubfolder();
  ListFolders();
  m_roots = platform::ListRoots();
  m_currentFolder = platform::CurrentDirectory();
  m_rootText = RootOf(m_currentFolder);
}

void FolderBrowser::ProposeSubfolder() {
  m_subfolderEnabled = true;
  const platform::SystemTime today = platform::Clock().Now();
  const SubfolderProposal p = ::ProposeSubfolder(EntriesStartingWith(".", SessionDatePrefix(today)), today);
  m_subfolderName = p.name;
  if (!p.boxEnabled) {
    m_subfolder = false;
    m_subfolderEnabled = false;
  }
}

void FolderBrowser::EnterFolder(const std::string& entry) {
  platform::SetCurrentDirectory(platform::TrimFolderEntry(entry));
  ProposeSubfolder();
  ListFolders();
  m_currentFolder = platform::CurrentDirectory();
}

void FolderBrowser::ChangeRoot(const std::string& entry) {
  const std::string root = platform::TrimDriveEntry(entry);
  if (!platform::SetCurrentDirectory(root)) {
    prompts_.ShowMessage(kCannotChangeRootText + root, "", platform::MessageIcon::Warning);
  }
  ListFolders();
  m_currentFolder = platform::CurrentDirectory();
}

void FolderBrowser::CreateFolder() {
  if (m_newFolderName.empty()) return;
  if (mkdir(m_newFolderName.c_str(), 0777) != 0) {
    prompts_.ShowMessage(kCannotCreateFolderText, "", platform::MessageIcon::Warning);
  }
  ListFolders();
}

void FolderBrowser::Confirm() {
  // A folder that exists already (made by "Создать папку" just before) is
  // entered without a word; only one that cannot be made is reported.
  struct stat st {};
  if (::stat(m_newFolderName.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) CreateFolder();
  platform::SetCurrentDirectory(m_newFolderName);
  m_currentFolder = platform::CurrentDirectory();
}

void FolderBrowser::ListFolders() { m_folders = platform::ListSubfolders(platform::CurrentDirectory()); }

// The combo box shows the root the current folder lies under: the home
// folder when inside it, the file system root otherwise.
std::string FolderBrowser::RootOf(const std::string& dir) const {
  const std::string home = platform::HomeFolder();
  if (home != "/" && !home.empty() &&
      (dir == home || dir.starts_with(home.ends_with('/') ? home : home + "/"))) {
    return "[-" + home + "-]";
  }
  return "[-/-]";
}
