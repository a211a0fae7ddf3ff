#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "platform/user_prompts.h"
#include "viewer/core/data/data_file_tail.h"
#include "viewer/core/data/log_loader.h"
#include "viewer/core/data/solvanta_doc.h"
#include "viewer/core/export/csv_export.h"
#include "viewer/core/export/plot_export.h"
#include "viewer/core/session/compare_run.h"
#include "viewer/core/session/log_folder.h"

namespace viewer {

// The viewer's work on the log it shows, without a window: which folder
// that is, opening one, reading it again (File › Reload), Follow's reads of
// what it gains, and File › Export. The view turns the user's commands into
// these calls and tells its ViewCore what changed; solvanta-cli opens its
// folders the same way. Messages go through the prompts given to each call,
// a load's progress to its callback (the progress window).
class ViewerSession {
 public:
  explicit ViewerSession(CSolvantaDoc& doc) : doc_(doc) {}
  ~ViewerSession();
  ViewerSession(const ViewerSession&) = delete;
  ViewerSession& operator=(const ViewerSession&) = delete;

  CSolvantaDoc& Document() { return doc_; }
  // The log folder shown (resolved), to read again; empty before the first load.
  const std::string& Folder() const { return folder_; }

  struct OpenResult {
    LogFolderLook look;
    LoadResult load;  // when look found a log folder
  };
  // Opens path when it is a log folder (LookAtLogFolder): loads it into the
  // document, which it empties first. Anything else loads nothing and
  // changes nothing. A header date the calendar rejects throws
  // LogCalendarError, the readings before it shown.
  OpenResult Open(const std::string& path, platform::UserPrompts& prompts,
                  const LoadProgressCallback& progress = {});
  // Loads folder into the document whatever it holds, as the open dialog's
  // OK does with the folder it was given: one without data files leaves
  // the document empty. Throws as Open.
  LoadResult Load(const std::string& folder, platform::UserPrompts& prompts,
                  const LoadProgressCallback& progress = {});
  // File › Compare With…: the log folder at `folder` read with the same
  // loader and laid over the log shown as `how` asks (LoadReferenceRun).
  ReferenceRun LoadReference(const std::string& folder, const analysis::Alignment& how,
                             platform::UserPrompts& prompts, const LoadProgressCallback& progress = {});

  enum class ReadOutcome {
    Unchanged,  // nothing new, or nothing read (no folder, a folder out of reach, a read under way)
    Appended,   // readings were added at the series' end; what was there is unchanged
    Replaced,   // the series was replaced by one read anew
    Failed,     // the read stopped with a message, shown; the series shown stays
  };
  // File › Reload: the folder read again into a document of its own, which
  // replaces the shown one only when the read worked. A folder out of reach
  // or one that no longer holds readings (while the shown log has some)
  // gives Unchanged. Throws as Open, the shown log kept.
  ReadOutcome Reload(platform::UserPrompts& prompts, const LoadProgressCallback& progress = {});

  // One tick of View › Follow. Reads what the folder gained since the last
  // read: the bytes after the last complete line of the newest data file,
  // and the data files after it. The newest file is looked at by its
  // identity, size and modification time, so a tick with nothing new reads
  // nothing. A folder that changed in another way (the newest file shrank,
  // changed before its end or was replaced) is read again in full in the
  // background and swapped in at a later tick, only when that read worked.
  // growing: the last line of the newest file, while it has no line feed,
  // is left for later; without it (Follow turned off) it is read as it is.
  // Throws LogCalendarError as Open, the readings before it kept.
  ReadOutcome FollowTick(platform::UserPrompts& prompts, bool growing = true);
  // A full read runs in the background.
  bool ReadingInBackground() const { return background_.valid(); }
  // Waits for the background read, if any (tests, the end of Follow).
  void WaitForBackground();

  // File › Export, to path written whole or not at all (the file there
  // stays until the new one is complete). Throws std::runtime_error with
  // kExportFailedText and the path when it cannot write it.
  void ExportCsv(const std::string& path, const viewer_export::CsvOptions& options);
  void ExportPicture(const std::string& path, const viewer_export::PlotOptions& options);

 private:
  struct Background;
  static LoadResult ReadFolder(const std::string& folder, CSolvantaDoc& into, platform::UserPrompts& prompts,
                               const LoadProgressCallback& progress, bool growing);
  // Where the reads of the folder stand: the next data file and the newest
  // one read.
  struct Scan {
    bool valid = false;
    int next = 0;
    DataFileMark newest;  // number -1: none
    int filesLoaded = 0;
    // The document as the reads left it: anything else put there since
    // (a test's stand-in for the dialog) is read again in full.
    uint64_t contentId = 0;
    size_t readings = 0;
  };
  // What the load that gave the document took in, for the ticks after it.
  void TakeScan(const LoadResult& result, bool growing);
  ReadOutcome FullRead(platform::UserPrompts& prompts, const LoadProgressCallback& progress, bool growing);
  ReadOutcome SwapIn(LoadResult result, CSolvantaDoc& fresh, bool growing);
  ReadOutcome TakeBackground(platform::UserPrompts& prompts);
  void StartBackground();
  // Reads what was appended; nothing when the folder changed otherwise.
  std::optional<ReadOutcome> ReadAppended(platform::UserPrompts& prompts, bool growing);

  CSolvantaDoc& doc_;
  std::string folder_;
  Scan scan_;
  std::future<std::unique_ptr<Background>> background_;
  bool reading_ = false;
};

}  // namespace viewer
