#include "viewer/gui/open_fld.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include "platform/command_guard.h"
#include "platform/cp1251.h"
#include "platform/dir_listing.h"
#include "platform/folder_browsing.h"
#include "platform/qt/dialog_builder.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_prompts.h"
#include "platform/text_translation.h"
#include "viewer/core/data/folder_comment.h"
#include "viewer/core/session/log_folder.h"
#include "viewer/resources/resource_ids.h"

namespace {

constexpr int kRawRole = Qt::UserRole;  // an entry's bytes, as the file system has them
// Follows a comment read only in part.
constexpr const char* kCommentCutNote =
    QUORREL_TR_NOOP("COpenFld", "\r\n\r\n[…показаны только первые 64 КБ комментария]");

QString FromPath(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

// The comment keeps CR LF line breaks; the text widget wants LF.
QString CommentForDisplay(const std::string& comment) {
  QString text = QString::fromStdString(comment);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

using platform::Inside;

void AddEntries(QListWidget* list, const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    auto* item = new QListWidgetItem(FromPath(entry), list);
    item->setData(kRawRole, QByteArray::fromStdString(entry));
  }
}

}  // namespace

COpenFld::COpenFld(QWidget* parent, platform::UserPrompts* prompts) : QDialog(parent) {
  if (prompts == nullptr) {
    m_ownPrompts = std::make_unique<platform::QtPrompts>(this);
    prompts = m_ownPrompts.get();
  }
  m_prompts = prompts;

  using namespace display;
  const platform::DialogControls controls = platform::BuildDialog(this, resources::kOpenFolderDialog);
  m_curFolderLabel = controls.Get<QLabel>(IDC_CUR_FOLDER);
  m_folders = controls.Get<QListWidget>(IDC_FOLDERS);
  m_folders->setSelectionMode(QAbstractItemView::SingleSelection);
  m_drives = controls.Get<QComboBox>(IDC_DRIVES);
  m_ok = controls.Get<QPushButton>(IDOK);
  m_cancel = controls.Get<QPushButton>(IDCANCEL);
  m_commentEdit = controls.Get<QPlainTextEdit>(IDC_COMMENT);

  setTabOrder(m_ok, m_cancel);
  setTabOrder(m_cancel, m_folders);
  setTabOrder(m_folders, m_drives);
  setTabOrder(m_drives, m_commentEdit);
  // Round to the buttons again, or Tab would stay in the comment.
  setTabOrder(m_commentEdit, m_ok);

  connect(m_folders, &QListWidget::itemDoubleClicked, this, [this] { OnDblclkFolders(); });
  connect(m_folders, &QListWidget::itemSelectionChanged, this, [this] {
    if (m_filling) return;
    if (!SelectedFolderEntry().empty()) {
      OnSelchangeFolders();
    } else {
      // Deselected (Ctrl+click): nothing to load.
      m_comment.clear();
      EnableOk(false);
      UpdateData(false);
    }
  });
  connect(m_drives, &QComboBox::activated, this, [this] { OnSelendokDrives(); });
}

COpenFld::~COpenFld() = default;

void COpenFld::accept() { OnOK(); }

void COpenFld::StartNextIn(const std::string& folder) { platform::SetCurrentDirectory(folder); }

void COpenFld::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) OnShowWindow();
}

void COpenFld::OnShowWindow() {
  m_curFolder = platform::CurrentDirectory();
  FillFolders();
  FillDrives();
  m_drives->setEditText(FromPath(platform::DriveEntryFor(m_curFolder)));
  platform::WidenToShowEntries(m_drives);
  EnableOk(false);
  UpdateData(false);
}

// The selected folder is looked at by its path inside the listed folder,
// without entering it: entering a linked folder and leaving it by ".."
// would land in the link target's parent, not in the folder listed.
void COpenFld::OnSelchangeFolders() {
  const std::string name = platform::TrimFolderEntry(SelectedFolderEntry());
  m_comment.clear();
  if (name == "..") {
    UpdateData(false);
    EnableOk(false);
    return;
  }
  const std::string folder = Inside(m_curFolder, name);
  if (!viewer::LookAtLogFolder(folder).IsLogFolder()) {
    EnableOk(false);
    UpdateData(false);
  } else {
    EnableOk(true);
    const viewer::FolderComment comment = viewer::ReadFolderComment(folder);
    m_comment = platform::Cp1251ToUtf8(comment.bytes);
    if (comment.cut) m_comment += platform::Translate("COpenFld", kCommentCutNote);
    UpdateData(false);
  }
}

// Entering a folder changes the current directory, which the path shown
// follows, so what is listed is always the folder shown.
void COpenFld::OnDblclkFolders() {
  const std::string entry = SelectedFolderEntry();
  m_filling = true;
  m_folders->clear();
  m_filling = false;
  m_curFolder = platform::EnterListedFolder(m_curFolder, entry);
  FillFolders();
  EnableOk(false);
  UpdateData(false);
}

void COpenFld::OnSelendokDrives() {
  const int index = m_drives->currentIndex();
  const std::string entry =
      index >= 0 ? m_drives->itemData(index, kRawRole).toByteArray().toStdString() : std::string();
  m_curFolder = platform::ChangeDrive(entry, *m_prompts);
  FillFolders();
  EnableOk(false);
  UpdateData(false);
}

void COpenFld::OnOK() {
  platform::RunCommand(*m_prompts, display::kAppTitle, [this] {
    const std::string name = platform::TrimFolderEntry(SelectedFolderEntry());
    // Only a selected folder is opened; without one the series stays.
    if (name.empty() || name == "..") return;
    m_chosenFolder = Inside(m_curFolder, name);
    if (m_openAction) m_openAction(m_chosenFolder);
    UpdateData(true);
    QDialog::accept();
  });
}

void COpenFld::UpdateData(bool saveAndValidate) {
  if (saveAndValidate) {
    // Both controls are read-only; their text is taken only should it ever
    // differ, so that paths and line breaks keep their exact bytes.
    if (m_curFolderLabel->text() != FromPath(m_curFolder)) {
      m_curFolder = QFile::encodeName(m_curFolderLabel->text()).toStdString();
    }
    if (m_commentEdit->toPlainText() != CommentForDisplay(m_comment)) {
      QString text = m_commentEdit->toPlainText();
      text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
      m_comment = text.toStdString();
    }
  } else {
    m_curFolderLabel->setText(FromPath(m_curFolder));
    m_commentEdit->setPlainText(CommentForDisplay(m_comment));
  }
}

void COpenFld::FillFolders() {
  m_filling = true;
  m_folders->clear();
  AddEntries(m_folders, platform::ListSubfolders(m_curFolder));
  m_filling = false;
}

void COpenFld::FillDrives() {
  m_drives->clear();
  for (const std::string& root : platform::ListRoots()) {
    m_drives->addItem(FromPath(root), QByteArray::fromStdString(root));
  }
}

void COpenFld::EnableOk(bool enable) { m_ok->setEnabled(enable); }

std::string COpenFld::SelectedFolderEntry() const {
  const QList<QListWidgetItem*> selected = m_folders->selectedItems();
  if (selected.isEmpty()) return {};
  return selected.front()->data(kRawRole).toByteArray().toStdString();
}
