/*
 * Binds the folder chooser's controls to a FolderBrowser that holds all its state. Each handler
 * takes the controls into the browser with Exchange(true), has the browser act, then refreshes the
 * folder list. Where the browser may change the labels, it also sends them back with
 * Exchange(false). Every action runs inside RunCommand with the shared prompts, and the browser is
 * filled only at the first show that does not come from the window system.
 */
#include "monitor/gui/choose_fld.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

#include "monitor/core/settings/settings_store.h"
#include "platform/command_guard.h"
#include "platform/qt/dialog_builder.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/exchange.h"

namespace monitor {

CChooseFld::CChooseFld(platform::UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_browser(prompts), m_prompts(prompts) {
  const platform::DialogControls controls = platform::BuildDialog(this, resources::kChooserDialog);
  m_subfolderBox = controls.Get<QCheckBox>(kSubfolderCheck);
  m_subfolderEdit = controls.Get<QLineEdit>(kSubfolderEdit);
  m_currentLabel = controls.Get<QLabel>(kCurrentFolderLabel);
  m_folderList = controls.Get<QListWidget>(kFolderList);
  m_rootCombo = controls.Get<QComboBox>(kRootCombo);
  auto* create = controls.Get<QPushButton>(kCreateFolderButton);
  m_newFolderEdit = controls.Get<QLineEdit>(kNewFolderEdit);

  connect(create, &QPushButton::clicked, this, &CChooseFld::OnCreateFolder);
  connect(m_folderList, &QListWidget::itemDoubleClicked, this, &CChooseFld::OnEnterFolder);
  connect(m_rootCombo, &QComboBox::activated, this, &CChooseFld::OnChangeRoot);
}

void CChooseFld::Exchange(bool toMembers) {
  platform::ExchangeText(m_newFolderEdit, m_browser.m_newFolderName, toMembers);
  if (toMembers) {
    m_browser.m_subfolder = m_subfolderBox->isChecked();
  } else {
    m_currentLabel->setText(QString::fromStdString(m_browser.m_currentFolder));
    m_subfolderBox->setChecked(m_browser.m_subfolder);
    m_subfolderBox->setEnabled(m_browser.m_subfolderEnabled);
    m_subfolderEdit->setText(QString::fromStdString(m_browser.m_subfolderName));
  }
}

void CChooseFld::ShowLists() {
  m_folderList->clear();
  for (const std::string& f : m_browser.m_folders) m_folderList->addItem(QString::fromStdString(f));
}

void CChooseFld::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // m_filled keeps a later show from filling the browser again and losing the place the user has
  // browsed to. Spontaneous shows, such as a restore from the window system, are skipped too.
  if (m_filled || event->spontaneous()) return;
  m_filled = true;
  platform::RunCommand(m_prompts, kProgramName, [this] {
    m_browser.Fill();
    ShowLists();
    m_rootCombo->clear();
    for (const std::string& r : m_browser.m_roots) m_rootCombo->addItem(QString::fromStdString(r));
    m_rootCombo->setEditText(QString::fromStdString(m_browser.m_rootText));
    if (m_rootCombo->lineEdit())
      m_rootCombo->lineEdit()->setCursorPosition(0);  // a long root shows its start
    platform::WidenToShowEntries(m_rootCombo);
    Exchange(false);
  });
}

// The typed name must reach the browser before it creates the folder. Only the list is refreshed
// afterwards; the labels keep what they show.
void CChooseFld::OnCreateFolder() {
  platform::RunCommand(m_prompts, kProgramName, [this] {
    Exchange(true);
    m_browser.CreateFolder();
    ShowLists();
  });
}

void CChooseFld::OnEnterFolder(QListWidgetItem* item) {
  if (item == nullptr) return;
  platform::RunCommand(m_prompts, kProgramName, [this, item] {
    // The text is copied before anything else because ShowLists clears the list, which deletes the
    // item this pointer refers to.
    const std::string entry = item->text().toStdString();
    // Keep what the user set in the box and typed in the edit across the move.
    Exchange(true);
    m_browser.EnterFolder(entry);
    ShowLists();
    Exchange(false);
  });
}

void CChooseFld::OnChangeRoot(int index) {
  // A negative index names no entry of the combo box, so nothing is done.
  if (index < 0) return;
  platform::RunCommand(m_prompts, kProgramName, [this, index] {
    const std::string entry = m_rootCombo->itemText(index).toStdString();
    Exchange(true);
    m_browser.ChangeRoot(entry);
    ShowLists();
    Exchange(false);
  });
}

void CChooseFld::accept() {
  // Set only as the command's last step, so when Confirm does not return normally the dialog stays
  // open for another choice.
  bool done = false;
  platform::RunCommand(m_prompts, kProgramName, [this, &done] {
    Exchange(true);
    m_browser.Confirm();
    done = true;
  });
  if (done) QDialog::accept();
}

}  // namespace monitor
