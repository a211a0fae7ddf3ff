#pragma once
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "platform/user_prompts.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class QtPrompts;
}

// The log folder open dialog: browses the file system from the process's
// current directory (folder list, drive box, current path) and shows the
// comment of the selected folder. The folder listed is m_curFolder; entering
// a folder or changing the drive makes it current as well, so the dialog
// reopens where it was left. Selecting and loading look into the selected
// folder by its path and change nothing. OK is enabled only while a selected
// folder is a log folder (viewer::LookAtLogFolder); OK gives that folder's
// path to the owner's open action and closes the dialog. The dialog itself
// loads nothing.
class COpenFld : public QDialog {
  Q_OBJECT

 public:
  enum { IDD = 131 };

  // prompts: where messages go; nullptr shows real message boxes.
  explicit COpenFld(QWidget* parent = nullptr, platform::UserPrompts* prompts = nullptr);
  ~COpenFld() override;

  // Has the next open dialog start in folder (it starts in the current
  // directory): for a folder opened without the dialog, next to it.
  static void StartNextIn(const std::string& folder);

  QComboBox* m_drives;      // control 1018
  QListWidget* m_folders;   // control 1014
  std::string m_curFolder;  // control 1016; the folder listed
  std::string m_comment;    // control 1000; line breaks as read (CR LF)
  // What OK does with the folder chosen (the view loads it). An exception
  // out of it is reported and keeps the dialog open.
  using OpenAction = std::function<void(const std::string& folder)>;
  void SetOpenAction(OpenAction action) { m_openAction = std::move(action); }
  // The folder that OK chose last; empty before that.
  const std::string& ChosenFolder() const { return m_chosenFolder; }

 public slots:
  void OnDblclkFolders();
  void OnSelchangeFolders();
  void OnSelendokDrives();
  // Hands the selected folder to the open action and ends the dialog with
  // Accepted, unless the action fails (a header date the calendar rejects),
  // which is reported and keeps the dialog open.
  void OnOK();

 protected:
  void showEvent(QShowEvent* event) override;
  // OK and Enter: OnOK.
  void accept() override;

 private:
  void OnShowWindow();
  // true: controls into the members; false: members into the controls.
  void UpdateData(bool saveAndValidate);
  void FillFolders();
  void FillDrives();
  void EnableOk(bool enable);
  // Raw bytes of the selected folder entry, "" when nothing is selected.
  std::string SelectedFolderEntry() const;

  QLabel* m_curFolderLabel;
  QPlainTextEdit* m_commentEdit;
  QPushButton* m_ok;
  QPushButton* m_cancel;
  std::unique_ptr<platform::QtPrompts> m_ownPrompts;
  platform::UserPrompts* m_prompts;
  bool m_filling = false;  // list refills raise no selection handling
  OpenAction m_openAction;
  std::string m_chosenFolder;
};
