#include "viewer/core/session/viewer_session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "logformat/logformat.h"
#include "platform/fd_streambuf.h"
#include "platform/replace_file.h"
#include "platform/scope_guard.h"
#include "platform/text_translation.h"
#include "viewer/core/data/run_files.h"
#include "viewer/core/data/text_file.h"
#include "viewer/core/export/picture_file.h"
#include "viewer/resources/resource_ids.h"

namespace viewer {
namespace {

// Keeps the messages of a read in the background, to be shown once it is
// taken in.
class HeldPrompts final : public platform::UserPrompts {
 public:
  struct Message {
    std::string text;
    std::string caption;
    platform::MessageIcon icon;
  };
  void ShowMessage(const std::string& text, const std::string& caption, platform::MessageIcon icon) override {
    messages.push_back({text, caption, icon});
  }
  bool AskYesNo(const std::string&, const std::string&, platform::MessageIcon) override { return false; }
  std::vector<Message> messages;
};

int64_t MtimeNs(const struct stat& st) {
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// The bytes of fd at [at, at + expected.size()) are still `expected`.
bool SameBytesAt(int fd, uint64_t at, const std::string& expected) {
  std::string now(expected.size(), '\0');
  size_t got = 0;
  while (got < now.size()) {
    const ssize_t n = ::pread(fd, now.data() + got, now.size() - got, static_cast<off_t>(at + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return now == expected;
}

}  // namespace

struct ViewerSession::Background {
  CSolvantaDoc doc;
  LoadResult result;
  HeldPrompts prompts;
};

ViewerSession::~ViewerSession() { WaitForBackground(); }

LoadResult ViewerSession::ReadFolder(const std::string& folder, CSolvantaDoc& into,
                                     platform::UserPrompts& prompts, const LoadProgressCallback& progress,
                                     bool growing) {
  // The viewer's one way into the loader.
  return LoadLogFolder(folder, into, prompts, progress, growing);
}

ReferenceRun ViewerSession::LoadReference(const std::string& folder, const analysis::Alignment& how,
                                          platform::UserPrompts& prompts,
                                          const LoadProgressCallback& progress) {
  return LoadReferenceRun(folder, doc_, how, [&](CSolvantaDoc& into) {
    return ReadFolder(folder, into, prompts, progress, false);
  });
}

void ViewerSession::WaitForBackground() {
  if (background_.valid()) background_.wait();
}

ViewerSession::OpenResult ViewerSession::Open(const std::string& path, platform::UserPrompts& prompts,
                                              const LoadProgressCallback& progress) {
  OpenResult opened;
  opened.look = LookAtLogFolder(path);
  if (opened.look.IsLogFolder()) opened.load = Load(opened.look.folder, prompts, progress);
  return opened;
}

LoadResult ViewerSession::Load(const std::string& folder, platform::UserPrompts& prompts,
                               const LoadProgressCallback& progress) {
  // A read of the folder shown before is of no use any more.
  if (background_.valid()) background_ = {};
  folder_ = folder;
  scan_ = {};
  reading_ = true;
  const platform::ScopeGuard done([this] { reading_ = false; });
  const LoadResult result = ReadFolder(folder, doc_, prompts, progress, false);
  TakeScan(result, false);
  return result;
}

ViewerSession::ReadOutcome ViewerSession::Reload(platform::UserPrompts& prompts,
                                                 const LoadProgressCallback& progress) {
  return FullRead(prompts, progress, false);
}

ViewerSession::ReadOutcome ViewerSession::FullRead(platform::UserPrompts& prompts,
                                                   const LoadProgressCallback& progress, bool growing) {
  if (folder_.empty() || reading_) return ReadOutcome::Unchanged;
  if (background_.valid()) background_ = {};
  reading_ = true;
  const platform::ScopeGuard done([this] { reading_ = false; });
  // Into a document of its own, so that a read that fails leaves the shown
  // log as it is.
  CSolvantaDoc fresh;
  const LoadResult result = ReadFolder(folder_, fresh, prompts, progress, growing);
  if (result.outcome == LoadResult::Outcome::FormatError) return ReadOutcome::Failed;
  return SwapIn(result, fresh, growing);
}

ViewerSession::ReadOutcome ViewerSession::SwapIn(LoadResult result, CSolvantaDoc& fresh, bool growing) {
  // A folder out of reach (a network share gone for a moment), or one that
  // no longer holds readings, never replaces a log with nothing.
  if (result.outcome == LoadResult::Outcome::NotEntered || (fresh.Empty() && !doc_.Empty())) {
    return ReadOutcome::Unchanged;
  }
  doc_ = std::move(fresh);
  TakeScan(result, growing);
  return ReadOutcome::Replaced;
}

void ViewerSession::TakeScan(const LoadResult& result, bool growing) {
  scan_ = {};
  // Without a reading (or after a load that stopped early) every tick reads
  // the folder in full: the start and header text are not settled yet.
  if (result.outcome != LoadResult::Outcome::Complete || doc_.Empty()) return;
  const FolderHandle dir(folder_);
  if (!dir.is_open()) return;
  Scan scan;
  scan.next = result.nextFile;
  scan.filesLoaded = result.filesLoaded;
  if (scan.next > 0) {
    // The newest file as far as the load read it, without reading it again
    // into the document.
    scan.newest.number = scan.next - 1;
    platform::SilentPrompts quiet;
    try {
      const DataFileRead read =
          ReadDataFileFrom(dir.fd(), scan.newest, growing, DataFileExists(dir.fd(), scan.next), nullptr,
                           quiet, scan.filesLoaded, result.lastFileBytes);
      if (read != DataFileRead::Read) return;
    } catch (const LogCalendarError&) {
      return;
    }
  }
  scan.valid = true;
  scan.contentId = doc_.ContentId();
  scan.readings = doc_.ReadingCount();
  scan_ = std::move(scan);
}

void ViewerSession::StartBackground() {
  background_ = std::async(std::launch::async, [folder = folder_] {
    auto read = std::make_unique<Background>();
    read->result = ReadFolder(folder, read->doc, read->prompts, {}, true);
    return read;
  });
}

ViewerSession::ReadOutcome ViewerSession::TakeBackground(platform::UserPrompts& prompts) {
  // A header date the calendar rejects comes out here, on this thread.
  const std::unique_ptr<Background> read = background_.get();
  for (const HeldPrompts::Message& m : read->prompts.messages) prompts.ShowMessage(m.text, m.caption, m.icon);
  if (read->result.outcome == LoadResult::Outcome::FormatError) return ReadOutcome::Failed;
  return SwapIn(read->result, read->doc, true);
}

ViewerSession::ReadOutcome ViewerSession::FollowTick(platform::UserPrompts& prompts, bool growing) {
  if (folder_.empty() || reading_) return ReadOutcome::Unchanged;
  if (background_.valid()) {
    if (growing && background_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      return ReadOutcome::Unchanged;
    }
    const ReadOutcome taken = TakeBackground(prompts);
    if (growing || taken == ReadOutcome::Failed) return taken;
  }
  if (!scan_.valid || scan_.contentId != doc_.ContentId() || scan_.readings != doc_.ReadingCount()) {
    return FullRead(prompts, {}, growing);
  }
  reading_ = true;
  std::optional<ReadOutcome> read;
  {
    const platform::ScopeGuard done([this] { reading_ = false; });
    read = ReadAppended(prompts, growing);
  }
  scan_.readings = doc_.ReadingCount();
  if (read) return *read;
  // Not an append: read in full, in the background while following.
  if (!growing) return FullRead(prompts, {}, false);
  StartBackground();
  return ReadOutcome::Unchanged;
}

std::optional<ViewerSession::ReadOutcome> ViewerSession::ReadAppended(platform::UserPrompts& prompts,
                                                                      bool growing) {
  const FolderHandle dir(folder_);
  if (!dir.is_open()) return ReadOutcome::Unchanged;
  const size_t before = doc_.ReadingCount();
  // Notes are entered while the run goes on: the small files beside the
  // data are read again at every poll.
  RunFiles runFiles = ReadRunFiles(dir.fd(), growing);
  const bool runFilesChanged = runFiles.notes != doc_.m_runFiles.notes ||
                               runFiles.unreadNoteLines != doc_.m_runFiles.unreadNoteLines ||
                               runFiles.limits != doc_.m_runFiles.limits;
  if (runFilesChanged) doc_.m_runFiles = std::move(runFiles);
  const auto failed = [](DataFileRead read) {
    return read == DataFileRead::FormatError || read == DataFileRead::TooLarge;
  };

  DataFileMark& newest = scan_.newest;
  if (newest.number >= 0) {
    struct stat st {};
    if (::fstatat(dir.fd(), logformat::DataFileName(newest.number).c_str(), &st, 0) != 0 ||
        !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_dev) != newest.device ||
        static_cast<uint64_t>(st.st_ino) != newest.inode) {
      return std::nullopt;  // gone or replaced
    }
    const auto size = static_cast<uint64_t>(st.st_size);
    if (size < newest.seen) return std::nullopt;  // shrank
    if (size > newest.seen || MtimeNs(st) != newest.mtimeNs) {
      // Written to: an append leaves every byte seen as it was, and a line
      // taken without its end may have gone on.
      if (size == newest.seen || newest.openLineTaken) return std::nullopt;
      InputFile file;
      if (!file.OpenAt(dir.fd(), logformat::DataFileName(newest.number))) return std::nullopt;
      if (!SameBytesAt(file.fd(), newest.seen - newest.tail.size(), newest.tail)) return std::nullopt;
      const bool counted = newest.header == DataFileMark::Header::Read;
      const DataFileRead read =
          ReadDataFileFrom(dir.fd(), newest, growing, DataFileExists(dir.fd(), scan_.next), &doc_, prompts,
                           scan_.filesLoaded - (counted ? 1 : 0));
      if (failed(read)) {
        scan_.valid = false;
        return ReadOutcome::Failed;
      }
      if (read != DataFileRead::Read) return std::nullopt;
      if (!counted && newest.header == DataFileMark::Header::Read) ++scan_.filesLoaded;
    }
  }

  // The files after it, in number order until one is missing.
  while (DataFileExists(dir.fd(), scan_.next)) {
    DataFileMark mark;
    mark.number = scan_.next;
    const DataFileRead read = ReadDataFileFrom(
        dir.fd(), mark, growing, DataFileExists(dir.fd(), scan_.next + 1), &doc_, prompts, scan_.filesLoaded);
    if (failed(read)) {
      scan_.valid = false;
      return ReadOutcome::Failed;
    }
    // Missing: gone again; a first line unfinished or without a date: the
    // scan ends there, and it is looked at again at the next tick.
    if (read != DataFileRead::Read) break;
    if (mark.header == DataFileMark::Header::Read) ++scan_.filesLoaded;
    scan_.newest = std::move(mark);
    ++scan_.next;
  }
  return doc_.ReadingCount() > before || runFilesChanged ? ReadOutcome::Appended : ReadOutcome::Unchanged;
}

void ViewerSession::ExportCsv(const std::string& path, const viewer_export::CsvOptions& options) {
  platform::FileReplacement file;
  if (!file.Begin(AT_FDCWD, path, platform::TargetRule::UserOutput)) {
    throw std::runtime_error(platform::TranslateResource(display::kExportFailedText) + path + ": " +
                             std::strerror(errno));
  }
  platform::FdStreamBuf buffer(file.Fd());
  std::ostream out(&buffer);
  const bool ok = viewer_export::WriteCsv(doc_, options, out) && out.flush() && !buffer.failed();
  if (!ok || !file.Commit())
    throw std::runtime_error(platform::TranslateResource(display::kExportFailedText) + path);
}

void ViewerSession::ExportPicture(const std::string& path, const viewer_export::PlotOptions& options) {
  const viewer_export::PictureFile picture =
      viewer_export::MakePictureFile(doc_, options, viewer_export::PictureFormatFor(path));
  if (picture.error) throw std::invalid_argument(*picture.error);
  if (picture.bytes.isEmpty() ||
      !platform::ReplaceFile(
          AT_FDCWD, path,
          std::string_view(picture.bytes.constData(), static_cast<size_t>(picture.bytes.size())),
          platform::TargetRule::UserOutput)) {
    throw std::runtime_error(platform::TranslateResource(display::kExportFailedText) + path);
  }
}

}  // namespace viewer
