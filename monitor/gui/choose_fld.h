#pragma once
#include <QDialog>

#include "monitor/core/windows/folder_browser.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace monitor {

// The log folder chooser "Выбор папки протоколов" (dialog 131): browses the
// process's current directory, creates folders, changes roots and proposes a
// session subfolder. The caller reads the result code, m_subfolder,
// m_subfolderName and the current directory after exec().
class CChooseFld final : public QDialog {
  Q_OBJECT

 public:
  explicit CChooseFld(platform::UserPrompts& prompts, QWidget* parent = nullptr);

  const FolderBrowser& Browser() const { return m_browser; }
  // Data exchange between the controls and the browser's members.
  void Exchange(bool toMembers);

 public slots:
  void OnCreateFolder();
  void OnEnterFolder(QListWidgetItem* item);
  void OnChangeRoot(int index);
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowLists();

  FolderBrowser m_browser;
  platform::UserPrompts& m_prompts;
  bool m_filled = false;
  QCheckBox* m_subfolderBox;
  QLineEdit* m_subfolderEdit;
  QLabel* m_currentLabel;
  QListWidget* m_folderList;
  QComboBox* m_rootCombo;
  QLineEdit* m_newFolderEdit;
};

}  // namespace monitor
