#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/qt/qt_prompts.h"
#include "platform/user_prompts.h"
#include "viewer/core/data/solvanta_doc.h"
#include "viewer/gui/recent_files.h"

class CMainFrame;
class CSolvantaView;

// The viewer as a program: one frame, one document and one view for the
// whole run, the about box, the open-file command and the recent-file list.
class CSolvantaApp {
 public:
  // Where the profile settings live: "Local AppWizard-Generated Applications" / "Solvanta".
  static constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";
  static constexpr int kRecentFiles = 4;

  // prompts: the message boxes to use; null for real ones.
  explicit CSolvantaApp(platform::UserPrompts* prompts = nullptr);
  ~CSolvantaApp();
  CSolvantaApp(const CSolvantaApp&) = delete;
  CSolvantaApp& operator=(const CSolvantaApp&) = delete;

  // Start-up with the program's arguments (without the program's name): the
  // frame, the empty document and the view, then the shown main window. A
  // log folder named on the command line, or a data file ("0000" to "9999")
  // of one, is loaded as "Open Directory" would load it; any other file is
  // opened as the open-file command opens it, and false (the program ends)
  // when that fails. View › Follow is turned on for the log folder
  // opened so (followOpened: a wall display next to a furnace).
  bool InitInstance(const QStringList& arguments, bool followOpened = false);

  // ID_APP_ABOUT: the about box, modally.
  void OnAppAbout();
  // ID_FILE_OPEN: the platform's open-file dialog, for a file chosen as
  // OpenDocumentFile takes it. No key reaches it: Ctrl+D is the log folder dialog.
  void OnFileOpen();
  // What choosing a file does: a data file ("0000" to "9999") loads its log
  // folder, and the status bar says so; any other file becomes the
  // document's title. False, with a message, if it cannot be read.
  bool OpenDocumentFile(const QString& path);

  CMainFrame* MainFrame() const { return frame_.get(); }
  CSolvantaView* View() const { return view_; }
  CSolvantaDoc& Document() { return doc_; }
  const RecentFileList& RecentFiles() const { return recent_; }

 private:
  template <typename Handler>
  void Command(Handler&& handler);
  // Puts a loaded folder (or an opened file) first in the recent list and the File menu.
  void AddRecent(const QString& path);
  void ShowRecent();

  platform::QtPrompts ownPrompts_;
  platform::UserPrompts& prompts_;
  CSolvantaDoc doc_;
  std::unique_ptr<CMainFrame> frame_;
  CSolvantaView* view_ = nullptr;
  RecentFileList recent_{kRecentFiles};
};
