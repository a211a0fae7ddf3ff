#include "monitor/acquisition/session_control.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "logformat/logformat.h"
#include "monitor/acquisition/earlier_recording.h"
#include "monitor/acquisition/refresh_tick.h"
#include "monitor/acquisition/rescue_folder.h"
#include "platform/cp1251.h"
#include "platform/local_clock.h"
#include "platform/qt/command_guard.h"
#include "platform/scope_guard.h"
#include "platform/session_record.h"
#include "platform/write_all.h"

namespace {

// The buffer lock, for std::lock_guard.
class BufferLock {
 public:
  explicit BufferLock(PortReader& reader) : reader_(reader) {}
  void lock() { reader_.Lock(); }
  void unlock() { reader_.Unlock(); }

 private:
  PortReader& reader_;
};

enum class FolderChange { Entered, LastElementMissing, Failed };

// The folder that holds path's last element: "." for a bare name, "/" at the root.
std::string ParentFolder(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Opens path as a folder that files can be made and found in: the search
// right is needed, as for entering it, and no right to list it.
platform::UniqueFd OpenFolder(const std::string& path) {
  platform::UniqueFd folder(path.empty() ? -1 : ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.Valid() && ::faccessat(folder.Get(), ".", X_OK, AT_EACCESS) != 0) {
    const int error = errno;
    folder.Reset();
    errno = error;
  }
  return folder;
}

// Opens path as the log folder. A missing last element under an existing
// folder is told apart from every other failure (a missing parent among them).
FolderChange EnterFolder(const std::string& path, platform::UniqueFd& folder) {
  folder = OpenFolder(path);
  if (folder.Valid()) return FolderChange::Entered;
  if (path.empty() || errno != ENOENT) return FolderChange::Failed;
  return IsFolder(ParentFolder(path)) ? FolderChange::LastElementMissing : FolderChange::Failed;
}

// A data file "0000" that can be read: a recording of an earlier session.
// Non-blocking: a FIFO of that name must not hold Start up.
bool HasFirstDataFile(int folderFd) {
  const platform::UniqueFd file(
      ::openat(folderFd, logformat::kFirstDataFile, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  return file.Valid() && ::fstat(file.Get(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Why a data file could not be written, for the user.
std::string FailureReason(int error) {
  switch (error) {
    case ELOOP:
      return kLinkInTheWayText;
    case EMLINK:
      return kHardLinkInTheWayText;
    case EINVAL:
      return kNotAFileInTheWayText;
    default:
      return std::strerror(error);
  }
}

}  // namespace

SessionControl::SessionControl(PortReader& reader, SessionHost& host, platform::UserPrompts& prompts)
    : reader_(reader), host_(host), prompts_(prompts), recorder_(reader.Shared()) {
  QObject::connect(&refreshTimer_, &QTimer::timeout, [this] { Tick(kRefreshTimer); });
  QObject::connect(&saveTimer_, &QTimer::timeout, [this] { Tick(kSaveTimer); });
}

void SessionControl::ReadSettingsFromRegistry() { settings::ReadSettingsFromRegistry(m_settings, prompts_); }
void SessionControl::WriteSettingsToRegistry() { settings::WriteSettingsToRegistry(m_settings); }
bool SessionControl::WriteSettingsFile() { return settings::WriteSettingsFile(m_settings, m_startDir); }

void SessionControl::Start() {
  if (m_recording) return;  // the button is disabled then; a session runs once
  if (!host_.ExchangeData(true)) return;
  if (m_storesSettings) WriteSettingsToRegistry();
  ClearBuffer();
  if (!m_startedOnce) m_fileNumber = 0;

  // First the questions, which change nothing.
  bool createFolder = false;
  platform::UniqueFd folder;
  switch (EnterFolder(m_settings.savingPath, folder)) {
    case FolderChange::Entered:
      break;
    case FolderChange::LastElementMissing:
      if (!prompts_.AskYesNo(kCreateFolderText, kProgramName, platform::MessageIcon::Exclamation)) {
        return;
      }
      createFolder = true;
      break;
    case FolderChange::Failed:
      prompts_.ShowMessage(kChangeFolderFailedText, kErrorCaption, platform::MessageIcon::Error);
      return;
  }
  // Yes moves the earlier recording aside, so that none of its files is read
  // as part of the new one; Enter and Esc keep it and end Start.
  const bool moveEarlier = !createFolder && !m_startedOnce && HasFirstDataFile(folder.Get());
  if (moveEarlier &&
      !prompts_.AskYesNoDefaultNo(kEarlierSessionText, kWarningCaption, platform::MessageIcon::Exclamation)) {
    return;
  }

  // Then the port and the reader. Holding the folder changes nothing in it;
  // a folder chosen during the session must not take its data files.
  if (folder.Valid()) folder_ = std::move(folder);
  m_periodStart = CurrentSecond();  // before the first reading can arrive
  reader_.m_baudRate = m_settings.baudRate;
  reader_.m_portNumber = m_settings.portNumber;
  reader_.m_devicePath = settings::DevicePathFor(m_settings, m_settings.portNumber);
  if (!reader_.Open()) return;  // it has said why; the folder is untouched
  if (!reader_.StartThread()) {
    prompts_.ShowMessage(kThreadFailedText, kErrorCaption, platform::MessageIcon::Error);
    return;
  }

  // Only now the folder changes.
  if (createFolder) {
    if (::mkdir(m_settings.savingPath.c_str(), 0777) != 0 ||
        !(folder_ = OpenFolder(m_settings.savingPath)).Valid()) {
      const int error = errno;
      AbandonStart();
      prompts_.ShowMessage(
          kCreateFolderFailedText + std::string(" ") + m_settings.savingPath + ": " + std::strerror(error),
          kErrorCaption, platform::MessageIcon::Error);
      return;
    }
  }
  std::string movedTo;
  if (moveEarlier) {
    const MoveAsideResult moved = MoveEarlierRecording(folder_.Get());
    if (!moved.failure.empty()) {
      AbandonStart();
      prompts_.ShowMessage(kMoveFailedText + std::string(" ") + moved.failure, kErrorCaption,
                           platform::MessageIcon::Error);
      return;
    }
    movedTo = m_settings.savingPath +
              (m_settings.savingPath.empty() || m_settings.savingPath.back() == '/' ? "" : "/") +
              moved.subfolder;
  }
  WriteComment(folder_.Get());
  SetSaveTimer(true);

  host_.EnableControl(kCancelButton, false);
  m_recording = true;
  m_startedOnce = true;
  host_.EnableControl(kStartButton, false);
  host_.EnableControl(kStopButton, true);

  device_ = reader_.DevicePath();
  sessionStart_ = platform::Clock().NowInstant();
  figures_ = SessionFigures{};
  figures_.recording = true;
  figures_.folder = m_settings.savingPath;
  {
    BufferLock buffer(reader_);
    const std::lock_guard lock(buffer);
    watch_.Begin(std::chrono::steady_clock::now(), reader_.Shared().TotalPushed());
  }
  host_.ShowStatus(Status());

  if (!movedTo.empty()) {
    platform::RecordEvent(kProgramName, "earlier recording moved to " + movedTo);
    prompts_.ShowMessage(kMovedAsideText + std::string(" ") + movedTo, kProgramName,
                         platform::MessageIcon::Information);
  }
}

void SessionControl::AbandonStart() {
  reader_.RequestStop();
  reader_.WaitForThread();
  ClearBuffer();
}

SessionStatus SessionControl::Status() const {
  SessionStatus status;
  status.device = watch_.Current();
  status.deviceLine = DeviceLineText(watch_.Current(), device_, watch_.LastReading());
  SessionFigures figures = figures_;
  if (figures.recording)
    figures.elapsedSeconds = platform::Clock().NowInstant().seconds - sessionStart_.seconds;
  status.sessionLine = SessionLineText(figures);
  return status;
}

void SessionControl::WriteComment(int folderFd) {
  std::string bytes;
  try {
    bytes = platform::Utf8ToCp1251(logformat::CommentBytes(m_comment));
  } catch (const std::bad_alloc&) {
    prompts_.ShowMessage(kCommentNoMemoryText, "", platform::MessageIcon::Exclamation);
    return;
  }
  if (!platform::WriteNewFile(folderFd, logformat::kCommentFileName, bytes))
    prompts_.ShowMessage(kCommentFailedText, "", platform::MessageIcon::Exclamation);
}

void SessionControl::LastSave() {
  TapArrivals();  // the thread has ended: no lock needed
  // The buffer goes right after this save: its readings are dropped only on
  // the user's word. Retry is for a user who has freed space meanwhile.
  inLastSave_ = true;
  for (;;) {
    errno = 0;  // so that the record names this save's reason only
    const SaveOutcome outcome = Save();
    RecordSave(outcome != SaveOutcome::Failed);
    if (outcome == SaveOutcome::Saved) break;
    // With nobody to answer, or a question that a signal closed: the rest
    // goes to the rescue folder.
    if (unattended_ ||
        !prompts_.AskRetryCancel(kLastSaveFailedText, kErrorCaption, platform::MessageIcon::Error)) {
      if (unattended_) {
        Rescue();
      } else {
        platform::RecordEvent(kProgramName, "unsaved readings dropped at the user's word");
      }
      break;
    }
  }
  ClearBuffer();
  SetSaveTimer(false);
  inLastSave_ = false;
}

void SessionControl::Rescue() {
  const int32_t unsaved = UnsavedCount();
  if (unsaved == 0) return;
  std::string comment;
  try {
    comment = platform::Utf8ToCp1251(logformat::CommentBytes(m_comment));
  } catch (const std::exception&) {
    // the folder without its comment
  }
  const RescueResult rescued = RescueReadings(reader_.Shared(), unsaved, comment);
  if (!rescued.folder.empty()) {
    platform::RecordEvent(kProgramName,
                          std::to_string(rescued.saved) + " unsaved readings written to " + rescued.folder);
  }
  if (!rescued.complete) {
    platform::RecordEvent(kProgramName, std::to_string(unsaved - rescued.saved) +
                                            " readings could not be rescued: " + rescued.error);
  }
}

void SessionControl::EndUnattended() { unattended_ = true; }

void SessionControl::Stop() {
  if (inLastSave_) return;
  if (m_storesSettings) WriteSettingsFile();
  host_.EnableControl(kCancelButton, true);
  reader_.RequestStop();
  reader_.WaitForThread();
  m_recording = false;
  host_.EnableControl(kStartButton, true);
  host_.EnableControl(kStopButton, false);
  LastSave();
  EndStatus();
  if (closeAfterSave_) Close();
}

void SessionControl::Close() {
  // A close request while a last save asks its question (a signal, the close
  // box) comes after that save, never inside it.
  if (inLastSave_) {
    closeAfterSave_ = true;
    return;
  }
  closeAfterSave_ = false;
  reader_.RequestStop();
  reader_.WaitForThread();
  m_recording = false;
  host_.EnableControl(kStartButton, true);
  host_.EnableControl(kStopButton, false);
  host_.EnableControl(kCancelButton, true);
  LastSave();
  EndStatus();
  host_.ExchangeData(true);  // a failed field does not stop the closing
  WriteSettingsFile();
  Cancel();
}

void SessionControl::Cancel() {
  WriteSettingsToRegistry();
  refreshTimer_.stop();
  saveTimer_.stop();
  host_.EndDialog();
}

void SessionControl::CancelRequest() {
  if (!m_recording) Cancel();
}

void SessionControl::OnTimer(int id) {
  if (id == kRefreshTimer)
    RefreshTick();
  else if (id == kSaveTimer)
    TimedSave();
}

void SessionControl::RefreshTick() {
  if (m_graphShown) host_.RepaintGraph();
  std::optional<std::string> text;
  uint64_t pushed = 0;
  std::optional<platform::SystemTime> newest;
  {
    BufferLock buffer(reader_);
    const std::lock_guard lock(buffer);
    TapArrivals();  // before the trim, which may drop saved readings
    const ReadingBuffer& shared = reader_.Shared();
    pushed = shared.TotalPushed();
    if (shared.Size() > 0) newest = shared.At(0)->time;
    text = RefreshBuffer(reader_.Shared(), m_lastSaved, platform::Clock().Now());
  }
  if (m_recording) watch_.Update(std::chrono::steady_clock::now(), pushed, newest, reader_.LineLost());
  // A silent device's last reading is no current temperature.
  if (watch_.Current() == DeviceWatch::State::NotAnswering)
    host_.ShowTemperature(kNoReadingText);
  else if (text)
    host_.ShowTemperature(*text);
  host_.ShowStatus(Status());
}

void SessionControl::EndStatus() {
  if (figures_.recording) {
    figures_.recording = false;
    figures_.elapsedSeconds = platform::Clock().NowInstant().seconds - sessionStart_.seconds;
  }
  watch_.End();
  host_.ShowStatus(Status());
}

void SessionControl::TimedSave() {
  if (!m_recording) return;
  bool saved = false;
  {
    BufferLock buffer(reader_);
    const std::lock_guard lock(buffer);
    errno = 0;
    saved = SaveReadings();
  }
  RecordSave(saved);
  // Shown without the lock, so that the temperature box and the graph go on,
  // and one at a time: the save ticks that its loop lets through try again
  // quietly, and the readings stay until a save succeeds.
  if (!saved && !saveMessageOpen_ && !unattended_) {
    saveMessageOpen_ = true;
    prompts_.ShowMessage(failure_.empty() ? kSaveFailedText : kSaveFailedText + ("\n" + failure_),
                         kErrorCaption, platform::MessageIcon::Error);
    saveMessageOpen_ = false;
  }
}

void SessionControl::RecordSave(bool saved) {
  if (!saved) {
    const int error = errno;
    std::string what = "could not save the readings";
    failure_.clear();
    if (m_fileNumber <= logformat::kMaxNumberedFile) {
      what += " to data file " + logformat::DataFileName(m_fileNumber);
      failure_ = logformat::DataFileName(m_fileNumber);
    }
    if (error != 0) {
      what += std::string(": ") + std::strerror(error);
      failure_ += (failure_.empty() ? "" : ": ") + FailureReason(error);
    }
    platform::RecordEvent(kProgramName, what + "; they are kept for the next save");
    saveFailing_ = true;
  } else if (saveFailing_) {
    platform::RecordEvent(kProgramName, "readings saved again");
    saveFailing_ = false;
  }
}

void SessionControl::TapArrivals() {
  const ReadingBuffer& buffer = reader_.Shared();
  const int32_t size = buffer.Size();
  int32_t count = 0;
  while (count < size && buffer.At(count) != lastTapped_) ++count;
  if (count == 0) return;
  lastTapped_ = buffer.At(0);
  host_.ReadingsArrived(buffer, count);
}

void SessionControl::ClearBuffer() {
  reader_.ClearShared();
  m_lastSaved = nullptr;
  lastTapped_ = nullptr;
}

void SessionControl::SetSaveTimer(bool armed) {
  if (armed)
    saveTimer_.start(settings::SaveTimerMilliseconds(m_settings.timeBetweenSaving));
  else
    saveTimer_.stop();
}

void SessionControl::StartRefresh() { refreshTimer_.start(kRefreshMilliseconds); }

void SessionControl::StopRefresh() { refreshTimer_.stop(); }

std::optional<int> SessionControl::TimerPeriod(int id) const {
  const QTimer* timer = id == kRefreshTimer ? &refreshTimer_ : id == kSaveTimer ? &saveTimer_ : nullptr;
  if (timer == nullptr || !timer->isActive()) return std::nullopt;
  return timer->interval();
}

void SessionControl::Tick(int id) {
  platform::RunCommand(prompts_, kProgramName, [this, id] {
    OnTimer(id);
    host_.TimerTicked(id);
  });
}

int32_t SessionControl::UnsavedCount() const {
  const ReadingBuffer& buffer = reader_.Shared();
  const int32_t size = buffer.Size();
  if (m_lastSaved == nullptr) return size;
  int32_t markerAge = 0;
  while (markerAge < size && buffer.At(markerAge) != m_lastSaved) ++markerAge;
  return markerAge;  // the whole buffer when the marker is not in it
}

bool SessionControl::SaveReadings() { return Save() != SaveOutcome::Failed; }

std::string SessionControl::FreeName() const {
  // Past the numbered names: the next decimal number that names nothing yet.
  for (int64_t n = int64_t{logformat::kMaxNumberedFile} + 1;; ++n) {
    const std::string name = std::to_string(n);
    struct stat st {};
    if (::fstatat(folder_.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) return name;
    if (n > int64_t{logformat::kMaxNumberedFile} + 1000000) return name;  // fails, and says so
  }
}

SessionControl::SaveOutcome SessionControl::Save() {
  int32_t unsaved = UnsavedCount();
  if (unsaved == 0) {
    // No file, and the number stays for the next save that has readings.
    // The period moves on, so that the next file's offsets stay short.
    m_periodStart = CurrentSecond();
    return SaveOutcome::Saved;
  }
  SetSaveTimer(false);

  Recorder::RunResult run;
  bool declined = false;
  std::string lastName;
  int32_t savedNow = 0;
  for (;;) {
    // Past the last numbered name a host may carry on in another folder.
    if (m_fileNumber > logformat::kMaxNumberedFile) host_.ContinueInNextFolder();
    // Numbered names while they last; then the user's name, or with nobody to
    // ask (the program ends on a signal) the next free one.
    bool numbered = false;
    bool numbersRanOut = false;
    int named = 0;
    const auto nextName = [&]() -> std::optional<std::string> {
      numbered = m_fileNumber <= logformat::kMaxNumberedFile;
      if (numbered) {
        ++named;
        return lastName = logformat::DataFileName(m_fileNumber);
      }
      // The numbers ran out within this run: the rest starts again from the
      // top, where a host may move to another folder (not while this run
      // writes into the old one).
      if (named > 0) {
        numbersRanOut = true;
        return std::nullopt;
      }
      ++named;
      if (!unattended_) {
        if (std::optional<std::string> typed = host_.AskFileName()) return lastName = *typed;
        // A dialog closed by a signal is no answer: the readings go on.
        if (!unattended_) {
          declined = true;
          return std::nullopt;
        }
      }
      return lastName = FreeName();
    };
    // Each file moves the marker past its readings; a file that fails keeps
    // its number, so the numbers have no gaps and no reading is doubled.
    const auto fileDone = [&](int32_t newestAge) {
      m_lastSaved = reader_.Shared().At(newestAge);
      if (numbered) ++m_fileNumber;
    };
    // Relative to the session's log folder, whatever is chosen now. Once that
    // folder is removed, creating a file in it fails instead of going elsewhere.
    run = recorder_.WriteRun(folder_.Get(), unsaved, m_periodStart, nextName, fileDone);
    savedNow += run.saved;
    if (!numbersRanOut || run.failed) break;
    unsaved = UnsavedCount();
    if (unsaved == 0) break;
  }
  if (savedNow > 0) host_.Saved(lastName, savedNow);
  if (declined && savedNow == 0) {
    SetSaveTimer(true);
    return SaveOutcome::Declined;
  }
  figures_.lastSave = platform::Clock().Now();
  figures_.lastSaveOk = !run.failed;
  figures_.lastSaveError = run.failed && run.error != 0 ? std::strerror(run.error) : std::string();
  figures_.readingsSaved += static_cast<uint64_t>(savedNow);
  m_periodStart = CurrentSecond();
  SetSaveTimer(true);
  errno = run.error;
  if (run.failed) return SaveOutcome::Failed;
  return declined ? SaveOutcome::Declined : SaveOutcome::Saved;
}

void SessionControl::BeginFolderChoice() {
  host_.ExchangeData(true);
  m_startedOnce = false;
  m_settings.savingPath = settings::StripSessionFolder(settings::TrimTrailingBlanks(m_settings.savingPath));
}

bool SessionControl::ContinueInFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) != 0) return false;
  platform::UniqueFd folder = OpenFolder(path);
  if (!folder.Valid()) return false;
  WriteComment(folder.Get());
  folder_ = std::move(folder);
  m_fileNumber = 0;
  return true;
}

bool SessionControl::PrepareGraphRange() {
  host_.ExchangeData(true);
  if (m_settings.minT > m_settings.maxT) std::swap(m_settings.minT, m_settings.maxT);
  if (m_settings.minT == m_settings.maxT) {
    prompts_.ShowMessage(kEqualBoundsText, "", platform::MessageIcon::Warning);
    return false;
  }
  host_.ExchangeData(false);
  return true;
}
