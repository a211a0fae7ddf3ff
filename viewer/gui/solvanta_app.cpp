/*
 * Starts the viewer and handles its program-level commands. InitInstance loads the recent list,
 * builds the frame with its one view over the document, routes the view's texts to the frame
 * through sinks, and connects the menu entries and accelerators to handlers. It then sorts the
 * command-line arguments into a folder, a data file or another file, and loads folders and data
 * files only after the window is shown. Loaded folders and opened files pass through AddRecent,
 * which saves the list and refreshes the File menu via ShowRecent. Each QSettings comes from
 * Profile and lives only in a short scope.
 */
#include "viewer/gui/solvanta_app.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "platform/command_guard.h"
#include "platform/text_translation.h"
#include "viewer/gui/about_dlg.h"
#include "viewer/gui/app_icon.h"
#include "viewer/gui/main_frame.h"
#include "viewer/gui/solvanta_view.h"
#include "viewer/resources/access_ids.h"
#include "viewer/resources/resource_ids.h"

namespace {

// "0000" to "9999": the names of a log folder's data files.
bool IsDataFileName(const QString& name) {
  // Example: "0042" passes; "042", "0042.txt" and "00a2" fail.
  if (name.size() != 4) return false;
  for (const QChar c : name) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

// Each call opens the per-user native settings under the organisation kRegistryKey and the
// application kAppTitle. The scoped blocks let each object write back when it is destroyed.
QSettings Profile() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                   QString::fromUtf8(CSolvantaApp::kRegistryKey), QString::fromUtf8(display::kAppTitle));
}

}  // namespace

// With no prompts given, messages go to ownPrompts_. That member is declared before prompts_, so
// it exists before anything uses the reference.
CSolvantaApp::CSolvantaApp(platform::UserPrompts* prompts)
    : prompts_(prompts ? *prompts : static_cast<platform::UserPrompts&>(ownPrompts_)) {}

CSolvantaApp::~CSolvantaApp() = default;

// Every command handler runs through platform::RunCommand, with the program's title as the caption
// of what it reports.
template <typename Handler>
void CSolvantaApp::Command(Handler&& handler) {
  platform::RunCommand(prompts_, display::kAppTitle, std::forward<Handler>(handler));
}

bool CSolvantaApp::InitInstance(const QStringList& arguments, bool followOpened) {
  QApplication::setWindowIcon(SolvantaIcon());
  {
    // The list is loaded before the frame exists, so ShowRecent below can fill the File menu at
    // once.
    QSettings profile = Profile();
    recent_.Load(profile);
  }

  frame_ = std::make_unique<CMainFrame>();
  // The own prompts are given the frame as owner once it exists.
  ownPrompts_.SetOwner(frame_.get());
  // The view is parented to the frame, which deletes it; view_ is only a non-owning pointer.
  view_ = new CSolvantaView(doc_, prompts_, frame_.get());
  frame_->setCentralWidget(view_);
  view_->SetStatusSink([this](const QString& text) { frame_->SetMessageText(text); });
  view_->SetCursorPairSink([this](const QString& text) { frame_->SetCursorPairText(text); });
  view_->SetTitleSink([this](const QString& title) { frame_->SetDocumentTitle(title); });
  view_->SetNoteSink([this](const QString& text) { frame_->ShowNote(text); });
  // Every folder the view loads goes to the front of the recent list.
  view_->SetLoadedSink([this](const QString& folder) { AddRecent(folder); });
  view_->SetComparePaneSink([this](const QString& text) { frame_->SetComparePaneText(text); });
  view_->SetSpanPaneSink([this](const QString& text) { frame_->SetSpanPaneText(text); });
  ShowRecent();

  using display::ID_APP_ABOUT;
  QObject::connect(frame_->Menu(ID_APP_ABOUT), &QAction::triggered, [this] { OnAppAbout(); });
  QObject::connect(frame_->Accelerator(ID_APP_ABOUT), &QAction::triggered, [this] { OnAppAbout(); });
  // Menu entry and accelerator share one handler, so both routes behave alike.
  for (QAction* open :
       {frame_->Menu(display::ID_FILE_OPENDIR), frame_->Accelerator(display::ID_FILE_OPENDIR)}) {
    QObject::connect(open, &QAction::triggered, [this] { view_->OnOpenDir(); });
  }
  for (QAction* exit : {frame_->Menu(display::ID_APP_EXIT), frame_->Accelerator(display::ID_APP_EXIT)}) {
    QObject::connect(exit, &QAction::triggered, [this] { frame_->close(); });
  }
  for (QAction* fit :
       {frame_->Menu(display::ID_VIEW_FIT_RANGE), frame_->Accelerator(display::ID_VIEW_FIT_RANGE)}) {
    QObject::connect(fit, &QAction::triggered, [this] { view_->OnFitRange(); });
  }
  QObject::connect(frame_->Menu(display::ID_VIEW_SCALE), &QAction::triggered, [this] { view_->OnScale(); });
  QObject::connect(frame_->Accelerator(display::ID_VIEW_SCALE), &QAction::triggered,
                   [this] { view_->OnScale(); });
  QObject::connect(frame_->Accelerator(display::ID_CURSOR_LEFT), &QAction::triggered,
                   [this] { view_->OnCursorLeft(); });
  QObject::connect(frame_->Accelerator(display::ID_CURSOR_RIGHT), &QAction::triggered,
                   [this] { view_->OnCursorRight(); });
  QObject::connect(frame_->Accelerator(display::ID_CURSOR_B), &QAction::triggered,
                   [this] { view_->OnCursorB(); });
  QObject::connect(frame_->Accelerator(display::ID_CURSOR_B_CLEAR), &QAction::triggered,
                   [this] { view_->OnClearCursorB(); });
  for (QAction* reload :
       {frame_->Menu(display::ID_FILE_RELOAD), frame_->Accelerator(display::ID_FILE_RELOAD)}) {
    QObject::connect(reload, &QAction::triggered, [this] { view_->OnReload(); });
  }
  QObject::connect(frame_->Menu(display::ID_FILE_EXPORT_CSV), &QAction::triggered,
                   [this] { view_->OnExportCsv(false); });
  QObject::connect(frame_->Menu(display::ID_FILE_EXPORT_SPAN_CSV), &QAction::triggered,
                   [this] { view_->OnExportCsv(true); });
  QObject::connect(frame_->Menu(display::ID_FILE_EXPORT_PNG), &QAction::triggered,
                   [this] { view_->OnExportPicture(); });
  for (QAction* print : {frame_->Menu(display::ID_FILE_PRINT), frame_->Accelerator(display::ID_FILE_PRINT)}) {
    QObject::connect(print, &QAction::triggered, [this] { view_->OnPrint(); });
  }
  QObject::connect(frame_->Menu(display::ID_FILE_COMPARE), &QAction::triggered,
                   [this] { view_->OnCompareWith(); });
  QAction* closeCompare = frame_->Menu(display::ID_FILE_CLOSE_COMPARE);
  QObject::connect(closeCompare, &QAction::triggered, [this] { view_->OnCloseComparison(); });
  // The close-comparison entry is enabled only while the view reports a comparison.
  QObject::connect(view_, &CSolvantaView::comparingChanged, closeCompare, &QAction::setEnabled);
  QObject::connect(frame_->Menu(display::ID_VIEW_NOTES), &QAction::triggered, [this] { view_->OnNotes(); });
  QObject::connect(frame_->Menu(display::ID_VIEW_SPAN_THRESHOLD), &QAction::triggered,
                   [this] { view_->OnSpanThreshold(); });
  QAction* follow = frame_->Menu(display::ID_VIEW_FOLLOW);
  QObject::connect(follow, &QAction::toggled, [this](bool on) { view_->SetFollow(on); });
  // This two-way link does not loop: SetFollow returns at once when the state is already the one
  // asked for.
  QObject::connect(view_, &CSolvantaView::followChanged, follow, &QAction::setChecked);
  QObject::connect(frame_->Accelerator(display::ID_VIEW_SCALE_FINER), &QAction::triggered,
                   [this] { view_->OnScaleStep(-1); });
  QObject::connect(frame_->Accelerator(display::ID_VIEW_SCALE_COARSER), &QAction::triggered,
                   [this] { view_->OnScaleStep(1); });
  // These moves have accelerators only, no menu entries.
  const std::pair<int, void (CSolvantaView::*)()> moves[] = {
      {display::ID_VIEW_HOME, &CSolvantaView::OnHome},
      {display::ID_VIEW_END, &CSolvantaView::OnEnd},
      {display::ID_VIEW_PAGE_UP, &CSolvantaView::OnPageUp},
      {display::ID_VIEW_PAGE_DOWN, &CSolvantaView::OnPageDown}};
  for (const auto& [id, handler] : moves) {
    // The init-capture copies the member pointer, because a structured binding cannot be captured
    // directly before C++20.
    QObject::connect(frame_->Accelerator(id), &QAction::triggered,
                     [this, handler = handler] { (view_->*handler)(); });
  }

  // The first argument that is not an option names a log folder, a data
  // file of one (which stands for its folder), or a file to open.
  QString folder;
  QString dataFile;
  // Only the first argument not starting with '-' counts; the break ends the loop after it.
  // Example: "-f /logs/run1" sets folder to "/logs/run1".
  for (const QString& argument : arguments) {
    if (argument.startsWith(QLatin1Char('-'))) continue;
    const QFileInfo info(argument);
    if (info.isDir()) {
      folder = argument;
    } else if (info.isFile() && IsDataFileName(info.fileName())) {
      dataFile = argument;
    } else if (!OpenDocumentFile(argument)) {
      return false;
    }
    break;
  }

  {
    QSettings profile = Profile();
    // The saved geometry is restored, and savePlacement below writes it back whenever the frame
    // hands it over.
    frame_->RestorePlacement(profile.value(QStringLiteral("Settings/WindowGeometry")).toByteArray());
  }
  frame_->savePlacement = [](const QByteArray& geometry) {
    QSettings profile = Profile();
    profile.setValue(QStringLiteral("Settings/WindowGeometry"), geometry);
  };
  frame_->show();
  view_->setFocus();
  // After the window is up, so the progress of a long load has a parent to show over.
  bool opened = false;
  if (!folder.isEmpty()) opened = view_->OpenFolder(QFile::encodeName(folder).toStdString());
  // At most one of folder and dataFile is set, so this never overwrites a result from the line
  // above.
  if (!dataFile.isEmpty()) opened = OpenDocumentFile(dataFile);
  // Follow starts only after a successful load, never on an empty view.
  if (followOpened && opened) view_->SetFollow(true);
  return true;
}

void CSolvantaApp::OnAppAbout() {
  Command([&] {
    CAboutDlg about(frame_.get());
    about.exec();
  });
}

void CSolvantaApp::OnFileOpen() {
  Command([&] {
    // An empty path means the dialog was cancelled, and nothing is opened.
    platform::FileQuestion question;
    question.kind = platform::FileQuestion::Kind::Open;
    question.caption = "Open";
    question.filter = "All Files (*)";
    question.dialogName = "openFileDialog";
    const std::string path = prompts_.AskFilePath(question);
    if (!path.empty()) OpenDocumentFile(QFile::decodeName(QByteArray::fromStdString(path)));
  });
}

void CSolvantaApp::AddRecent(const QString& path) {
  {
    // The settings object is destroyed before the menu is rebuilt.
    QSettings profile = Profile();
    recent_.Add(path, profile);
  }
  ShowRecent();
}

void CSolvantaApp::ShowRecent() {
  // Before InitInstance there is no frame, so the list is kept but not shown.
  if (!frame_) return;
  frame_->SetRecentFolders(recent_.Entries(), [this](const QString& path) {
    // An entry that is no longer a directory goes to OpenDocumentFile, which reports it if it
    // cannot be read.
    if (QFileInfo(path).isDir()) {
      view_->OpenFolder(QFile::encodeName(path).toStdString());
    } else {
      OpenDocumentFile(path);
    }
  });
}

bool CSolvantaApp::OpenDocumentFile(const QString& path) {
  const QFileInfo info(path);
  // A data file stands for its log folder: that is loaded, and the status bar says so.
  if (info.isFile() && IsDataFileName(info.fileName())) {
    // absolutePath is the data file's folder; a missing view or a failed load returns false with
    // no note.
    if (!view_ || !view_->OpenFolder(QFile::encodeName(info.absolutePath()).toStdString())) return false;
    frame_->ShowNote(QString::fromStdString(platform::TranslateResource(display::kFolderOfFileText)) +
                     info.absoluteFilePath());
    return true;
  }
  // The document reads nothing from the file, but it must be there to read.
  QFile file(path);
  // The file is opened only to test that it can be read, and is closed at once.
  if (!file.open(QIODevice::ReadOnly)) {
    prompts_.ShowMessage(display::kOpenFailedText, display::kAppTitle, platform::MessageIcon::Exclamation);
    return false;
  }
  file.close();
  const QString absolute = QFileInfo(path).absoluteFilePath();
  frame_->SetDocumentTitle(QFileInfo(path).fileName());
  // The absolute path is stored, so relative and absolute spellings of one file share a single
  // recent entry.
  AddRecent(absolute);
  if (view_) view_->ClientArea()->update();
  return true;
}
