#pragma once
#include <QDialog>
#include <memory>
#include <string>

#include "platform/user_prompts.h"
#include "viewer/data/solvanta_doc.h"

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
// folder holds a data file "0000"; OK loads that folder into m_pDoc.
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
  CSolvantaDoc* m_pDoc = nullptr;
  std::string m_comment;  // control 1000; line breaks as read (CR LF)
  // The folder that OK loaded last (to read it again); empty before that.
  const std::string& LoadedFolder() const { return loadedFolder_; }

 public slots:
  void OnDblclkFolders();
  void OnSelchangeFolders();
  void OnSelendokDrives();
  // The log loader; ends the dialog with Accepted unless the header's
  // date-time is rejected by the calendar, which is reported and keeps the
  // dialog open.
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

  QLabel* curFolder_;
  QPlainTextEdit* comment_;
  QPushButton* ok_;
  QPushButton* cancel_;
  std::unique_ptr<platform::QtPrompts> ownPrompts_;
  platform::UserPrompts* prompts_;
  bool filling_ = false;  // list refills raise no selection handling
  std::string loadedFolder_;
};
