#include "monitor/gui/choose_fld.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

#include "monitor/core/settings/settings_store.h"
#include "platform/qt/command_guard.h"
#include "platform/qt/control_name.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/exchange.h"

namespace monitor {

namespace {

template <typename T>
T* Control(QWidget* parent, int id, const platform::DialogUnits& du, int x, int y, int w, int h) {
  auto* c = new T(parent);
  c->setObjectName(platform::ControlName(id));
  du.Place(c, x, y, w, h);
  return c;
}

}  // namespace

CChooseFld::CChooseFld(platform::UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_browser(prompts), m_prompts(prompts) {
  setObjectName(platform::ControlName(kChooserDialogId));
  setWindowTitle(QStringLiteral("Выбор папки протоколов"));
  setFont(platform::DialogFont());
  const platform::DialogUnits du(font());
  setFixedSize(du.Size(213, 162));

  auto* label = new QLabel(QStringLiteral("Текущая папка"), this);
  du.Place(label, 7, 7, 55, 9);
  m_subfolderBox = Control<QCheckBox>(this, kSubfolderCheck, du, 67, 7, 53, 10);
  m_subfolderBox->setText(QStringLiteral("в подпапку"));
  m_subfolderEdit = Control<QLineEdit>(this, kSubfolderEdit, du, 125, 7, 81, 13);
  m_subfolderEdit->setReadOnly(true);
  m_currentLabel = Control<QLabel>(this, kCurrentFolderLabel, du, 7, 23, 199, 8);
  m_currentLabel->setText(QStringLiteral("Static"));
  m_folderList = Control<QListWidget>(this, kFolderList, du, 7, 37, 140, 98);
  auto* rootLabel = new QLabel(QStringLiteral("Сменить диск"), this);
  du.Place(rootLabel, 149, 37, 50, 8);
  m_rootCombo = Control<QComboBox>(this, kRootCombo, du, 155, 50, 51, 12);
  m_rootCombo->setEditable(true);
  m_rootCombo->setInsertPolicy(QComboBox::NoInsert);
  auto* ok = Control<QPushButton>(this, kOkButton, du, 155, 104, 51, 14);
  ok->setText(QStringLiteral("OK"));
  ok->setDefault(true);
  auto* cancel = Control<QPushButton>(this, kCancelButton, du, 156, 121, 50, 14);
  cancel->setText(QStringLiteral("Cancel"));
  cancel->setAutoDefault(false);
  auto* create = Control<QPushButton>(this, kCreateFolderButton, du, 7, 140, 54, 15);
  create->setText(QStringLiteral("Создать папку"));
  create->setAutoDefault(false);
  m_newFolderEdit = Control<QLineEdit>(this, kNewFolderEdit, du, 67, 142, 139, 13);

  connect(ok, &QPushButton::clicked, this, &CChooseFld::accept);
  connect(cancel, &QPushButton::clicked, this, &CChooseFld::reject);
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
    const std::string entry = item->text().toStdString();
    // Keep what the user set in the box and typed in the edit across the move.
    Exchange(true);
    m_browser.EnterFolder(entry);
    ShowLists();
    Exchange(false);
  });
}

void CChooseFld::OnChangeRoot(int index) {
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
  bool done = false;
  platform::RunCommand(m_prompts, kProgramName, [this, &done] {
    Exchange(true);
    m_browser.Confirm();
    done = true;
  });
  if (done) QDialog::accept();
}

}  // namespace monitor
