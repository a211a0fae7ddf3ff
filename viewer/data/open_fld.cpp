#include "viewer/data/open_fld.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <stdexcept>

#include "logformat/logformat.h"
#include "platform/cp1251.h"
#include "platform/dir_listing.h"
#include "platform/qt/command_guard.h"
#include "platform/qt/dialog_builder.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_prompts.h"
#include "viewer/data/folder_comment.h"
#include "viewer/data/load_progress_dialog.h"
#include "viewer/data/log_loader.h"
#include "viewer/data/text_file.h"
#include "viewer/resources/resource_ids.h"

namespace {

constexpr int kRawRole = Qt::UserRole;  // an entry's bytes, as the file system has them
// Follows a comment read only in part.
constexpr const char* kCommentCutNote = "\r\n\r\n[…показаны только первые 64 КБ комментария]";

QString FromPath(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

// The comment keeps CR LF line breaks; the text widget wants LF.
QString CommentForDisplay(const std::string& comment) {
  QString text = QString::fromStdString(comment);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

// The drive box entry of the root that holds dir: the home folder for
// anything inside it, else the file system root.
std::string CurrentRootEntry(const std::string& dir) {
  const std::string home = platform::HomeFolder();
  if (!home.empty() && home != "/" &&
      (dir == home ||
       (dir.size() > home.size() && dir.compare(0, home.size(), home) == 0 && dir[home.size()] == '/'))) {
    return "[-" + home + "-]";
  }
  return "[-/-]";
}

// A name inside the folder dir ("": the current directory, which could not
// be read).
std::string Inside(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.ends_with('/') ? dir + name : dir + "/" + name;
}

void AddEntries(QListWidget* list, const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    auto* item = new QListWidgetItem(FromPath(entry), list);
    item->setData(kRawRole, QByteArray::fromStdString(entry));
  }
}

}  // namespace

COpenFld::COpenFld(QWidget* parent, platform::UserPrompts* prompts) : QDialog(parent) {
  if (prompts == nullptr) {
    ownPrompts_ = std::make_unique<platform::QtPrompts>(this);
    prompts = ownPrompts_.get();
  }
  prompts_ = prompts;

  using namespace display;
  const platform::DialogControls controls = platform::BuildDialog(this, resources::kOpenFolderDialog);
  curFolder_ = controls.Get<QLabel>(IDC_CUR_FOLDER);
  m_folders = controls.Get<QListWidget>(IDC_FOLDERS);
  m_folders->setSelectionMode(QAbstractItemView::SingleSelection);
  m_drives = controls.Get<QComboBox>(IDC_DRIVES);
  ok_ = controls.Get<QPushButton>(IDOK);
  cancel_ = controls.Get<QPushButton>(IDCANCEL);
  comment_ = controls.Get<QPlainTextEdit>(IDC_COMMENT);

  setTabOrder(ok_, cancel_);
  setTabOrder(cancel_, m_folders);
  setTabOrder(m_folders, m_drives);
  setTabOrder(m_drives, comment_);

  connect(m_folders, &QListWidget::itemDoubleClicked, this, [this] { OnDblclkFolders(); });
  connect(m_folders, &QListWidget::itemSelectionChanged, this, [this] {
    if (filling_) return;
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
  m_drives->setEditText(FromPath(CurrentRootEntry(m_curFolder)));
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
  if (!viewer::CanOpenForReading(Inside(folder, logformat::kFirstDataFile))) {
    EnableOk(false);
    UpdateData(false);
  } else {
    EnableOk(true);
    const viewer::FolderComment comment = viewer::ReadFolderComment(folder);
    m_comment = platform::Cp1251ToUtf8(comment.bytes);
    if (comment.cut) m_comment += kCommentCutNote;
    UpdateData(false);
  }
}

// Entering a folder changes the current directory, which the path shown
// follows, so what is listed is always the folder shown.
void COpenFld::OnDblclkFolders() {
  const std::string name = platform::TrimFolderEntry(SelectedFolderEntry());
  filling_ = true;
  m_folders->clear();
  filling_ = false;
  platform::SetCurrentDirectory(Inside(m_curFolder, name));
  m_curFolder = platform::CurrentDirectory();
  FillFolders();
  EnableOk(false);
  UpdateData(false);
}

void COpenFld::OnSelendokDrives() {
  const int index = m_drives->currentIndex();
  const std::string entry =
      index >= 0 ? m_drives->itemData(index, kRawRole).toByteArray().toStdString() : std::string();
  const std::string drive = platform::TrimDriveEntry(entry);
  // A root here is a folder of its own; moving there is the change of drive.
  if (!platform::SetCurrentDirectory(drive)) {
    prompts_->ShowMessage("Не могу сменить диск на " + drive, "", platform::MessageIcon::Warning);
  }
  m_curFolder = platform::CurrentDirectory();
  FillFolders();
  EnableOk(false);
  UpdateData(false);
}

void COpenFld::OnOK() {
  platform::RunCommand(*prompts_, display::kAppTitle, [this] {
    if (m_pDoc == nullptr) throw std::logic_error("No document to load into.");
    const std::string name = platform::TrimFolderEntry(SelectedFolderEntry());
    // Only a selected folder is loaded; without one the series stays.
    if (name.empty() || name == "..") return;
    {
      LoadProgressDialog progress(this, *prompts_);
      loadedFolder_ = Inside(m_curFolder, name);
      viewer::LoadLogFolder(loadedFolder_, *m_pDoc, progress.Prompts(), progress.Callback());
    }
    UpdateData(true);
    QDialog::accept();
  });
}

void COpenFld::UpdateData(bool saveAndValidate) {
  if (saveAndValidate) {
    // Both controls are read-only; their text is taken only should it ever
    // differ, so that paths and line breaks keep their exact bytes.
    if (curFolder_->text() != FromPath(m_curFolder)) {
      m_curFolder = QFile::encodeName(curFolder_->text()).toStdString();
    }
    if (comment_->toPlainText() != CommentForDisplay(m_comment)) {
      QString text = comment_->toPlainText();
      text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
      m_comment = text.toStdString();
    }
  } else {
    curFolder_->setText(FromPath(m_curFolder));
    comment_->setPlainText(CommentForDisplay(m_comment));
  }
}

void COpenFld::FillFolders() {
  filling_ = true;
  m_folders->clear();
  AddEntries(m_folders, platform::ListSubfolders(m_curFolder));
  filling_ = false;
}

void COpenFld::FillDrives() {
  m_drives->clear();
  for (const std::string& root : platform::ListRoots()) {
    m_drives->addItem(FromPath(root), QByteArray::fromStdString(root));
  }
}

void COpenFld::EnableOk(bool enable) { ok_->setEnabled(enable); }

std::string COpenFld::SelectedFolderEntry() const {
  const QList<QListWidgetItem*> selected = m_folders->selectedItems();
  if (selected.isEmpty()) return {};
  return selected.front()->data(kRawRole).toByteArray().toStdString();
}
