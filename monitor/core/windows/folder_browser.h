#pragma once
#include <string>
#include <vector>

#include "platform/text_translation.h"
#include "platform/user_prompts.h"

namespace monitor {

// The rules of the log folder chooser, without its window: it browses as the
// viewer's open dialog does (platform/folder_browsing.h), lists the subfolders
// as "[name]" and "[..]", creates folders and keeps the proposed session
// subfolder name up to date.
class FolderBrowser {
 public:
  explicit FolderBrowser(platform::UserPrompts& prompts) : m_prompts(prompts) {}

  // What the dialog exchanges with its controls.
  std::string m_newFolderName;         // edit 1017
  std::string m_currentFolder;         // static 1016
  bool m_subfolder = true;             // check box 1019
  bool m_subfolderEnabled = true;      // whether check box 1019 is enabled
  std::string m_subfolderName;         // read-only edit 1021
  std::vector<std::string> m_folders;  // list 1014
  std::vector<std::string> m_roots;    // combo 1018
  std::string m_rootText;              // combo 1018's own text

  // When the dialog is shown: proposal, subfolders, roots, current folder.
  void Fill();
  // Proposes the session subfolder name for the current directory (today's date).
  void ProposeSubfolder();
  // A double click on a list entry: enter that folder (silently stays on failure).
  void EnterFolder(const std::string& entry);
  // A root picked in the combo box: move there, or say that it cannot.
  void ChangeRoot(const std::string& entry);
  // Creates m_newFolderName (relative or absolute) and lists the subfolders again.
  void CreateFolder();
  // OK: create the typed folder, enter it when it can be entered.
  void Confirm();

 private:
  void ListFolders();

  platform::UserPrompts& m_prompts;
};

inline constexpr const char* kCannotCreateFolderText =
    QUORREL_TR_NOOP("monitor::FolderBrowser",
                    "Не удалось создать папку. Возможно вы или вовсе не указали название новой папки, или "
                    "указали недопустимое для файловой системы название.");

}  // namespace monitor
