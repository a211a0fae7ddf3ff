#include "monitor/core/session/session_control.h"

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

#include "logformat/limits_file.h"
#include "logformat/logformat.h"
#include "logformat/notes_file.h"
#include "monitor/core/acquisition/refresh_tick.h"
#include "monitor/core/session/earlier_recording.h"
#include "monitor/core/session/rescue_folder.h"
#include "monitor/core/settings/alarm_settings.h"
#include "platform/c_numbers.h"
#include "platform/command_guard.h"
#include "platform/cp1251.h"
#include "platform/local_clock.h"
#include "platform/replace_file.h"
#include "platform/scope_guard.h"
#include "platform/session_record.h"
#include "platform/text_translation.h"
#include "platform/write_all.h"

namespace monitor {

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
      return platform::TranslateResource(kLinkInTheWayText);
    case EMLINK:
      return platform::TranslateResource(kHardLinkInTheWayText);
    case EINVAL:
      return platform::TranslateResource(kNotAFileInTheWayText);
    default:
      return std::strerror(error);
  }
}

// The session record's line for a limit event.
std::string LimitRecord(const limits::LimitEvent& e) {
  const std::string t = platform::FormatC("%.1f", e.temperature);
  const std::string limit = platform::FormatC("%.10g", e.limit);
  switch (e.alarm) {
    case limits::Alarm::High:
      return "alarm: temperature " + t + " °C above the high limit " + limit + " °C";
    case limits::Alarm::Low:
      return "alarm: temperature " + t + " °C below the low limit " + limit + " °C";
    case limits::Alarm::None:
      break;
  }
  return "alarm over: temperature " + t + " °C back within the " +
         (e.previous == limits::Alarm::High ? "high" : "low") + " limit " + limit + " °C";
}

}  // namespace

SessionControl::SessionControl(PortReader& reader, SessionHost& host, platform::UserPrompts& prompts)
    : m_reader(reader), m_host(host), m_prompts(prompts), m_recorder(reader.Shared()) {
  QObject::connect(&m_refreshTimer, &QTimer::timeout, [this] { Tick(kRefreshTimer); });
  QObject::connect(&m_saveTimer, &QTimer::timeout, [this] { Tick(kSaveTimer); });
}

void SessionControl::ReadSettingsFromRegistry() {
  settings::ReadSettingsFromRegistry(m_settings, m_prompts);
  m_settings.alarmLimits = settings::ReadAlarmSettings();
}
void SessionControl::WriteSettingsToRegistry() {
  settings::WriteSettingsToRegistry(m_settings);
  settings::WriteAlarmSettings(m_settings.alarmLimits);
}
bool SessionControl::WriteSettingsFile() { return settings::WriteSettingsFile(m_settings, m_startDir); }

void SessionControl::Start() {
  if (m_recording) return;  // the button is disabled then; a session runs once
  if (!m_host.ExchangeData(true)) return;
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
      if (!m_prompts.AskYesNo(platform::TranslateResource(kCreateFolderText), kProgramName,
                              platform::MessageIcon::Exclamation)) {
        return;
      }
      createFolder = true;
      break;
    case FolderChange::Failed:
      m_prompts.ShowMessage(platform::TranslateResource(kChangeFolderFailedText),
                            platform::TranslateResource(kErrorCaption), platform::MessageIcon::Error);
      return;
  }
  // Yes moves the earlier recording aside, so that none of its files is read
  // as part of the new one; Enter and Esc keep it and end Start.
  const bool moveEarlier = !createFolder && !m_startedOnce && HasFirstDataFile(folder.Get());
  if (moveEarlier && !m_prompts.AskYesNoDefaultNo(platform::TranslateResource(kEarlierSessionText),
                                                  platform::TranslateResource(kWarningCaption),
                                                  platform::MessageIcon::Exclamation)) {
    return;
  }

  // Then the port and the reader. Holding the folder changes nothing in it;
  // a folder chosen during the session must not take its data files.
  if (folder.Valid()) m_folder = std::move(folder);
  m_periodStart = CurrentSecond();  // before the first reading can arrive
  m_reader.m_baudRate = m_settings.baudRate;
  m_reader.m_portNumber = m_settings.portNumber;
  m_reader.m_devicePath = settings::DevicePathFor(m_settings, m_settings.portNumber);
  if (!m_reader.Open()) return;  // it has said why; the folder is untouched
  if (!m_reader.StartThread()) {
    m_prompts.ShowMessage(platform::TranslateResource(kThreadFailedText),
                          platform::TranslateResource(kErrorCaption), platform::MessageIcon::Error);
    return;
  }

  // Only now the folder changes.
  if (createFolder) {
    if (::mkdir(m_settings.savingPath.c_str(), 0777) != 0 ||
        !(m_folder = OpenFolder(m_settings.savingPath)).Valid()) {
      const int error = errno;
      AbandonStart();
      m_prompts.ShowMessage(platform::TranslateResource(kCreateFolderFailedText) + std::string(" ") +
                                m_settings.savingPath + ": " + std::strerror(error),
                            platform::TranslateResource(kErrorCaption), platform::MessageIcon::Error);
      return;
    }
  }
  std::string movedTo;
  if (moveEarlier) {
    const MoveAsideResult moved = MoveEarlierRecording(m_folder.Get());
    if (!moved.failure.empty()) {
      AbandonStart();
      m_prompts.ShowMessage(platform::TranslateResource(kMoveFailedText) + std::string(" ") + moved.failure,
                            platform::TranslateResource(kErrorCaption), platform::MessageIcon::Error);
      return;
    }
    movedTo = m_settings.savingPath +
              (m_settings.savingPath.empty() || m_settings.savingPath.back() == '/' ? "" : "/") +
              moved.subfolder;
  }
  WriteComment(m_folder.Get());
  m_limits.Reset(m_settings.alarmLimits);
  m_limitEvents.clear();
  WriteLimits(m_folder.Get());
  m_notes.SetFolder(m_folder.Get(), true);
  SetSaveTimer(true);

  m_host.EnableControl(kCancelButton, false);
  m_recording = true;
  m_startedOnce = true;
  m_host.EnableControl(kStartButton, false);
  m_host.EnableControl(kStopButton, true);

  m_device = m_reader.DevicePath();
  m_sessionStart = platform::Clock().NowInstant();
  m_figures = SessionFigures{};
  m_figures.recording = true;
  m_figures.folder = m_settings.savingPath;
  {
    BufferLock buffer(m_reader);
    const std::lock_guard lock(buffer);
    m_watch.Begin(std::chrono::steady_clock::now(), m_reader.Shared().TotalPushed());
  }
  m_host.ShowStatus(Status());

  if (!movedTo.empty()) {
    platform::RecordEvent(kProgramName, "earlier recording moved to " + movedTo);
    m_prompts.ShowMessage(platform::TranslateResource(kMovedAsideText) + std::string(" ") + movedTo,
                          kProgramName, platform::MessageIcon::Information);
  }
}

void SessionControl::AbandonStart() {
  m_reader.RequestStop();
  m_reader.WaitForThread();
  ClearBuffer();
}

SessionStatus SessionControl::Status() const {
  SessionStatus status;
  status.device = m_watch.Current();
  status.deviceLine = DeviceLineText(m_watch.Current(), m_device, m_watch.LastReading());
  SessionFigures figures = m_figures;
  if (figures.recording)
    figures.elapsedSeconds = platform::Clock().NowInstant().seconds - m_sessionStart.seconds;
  status.sessionLine = SessionLineText(figures);
  status.alarm = m_figures.recording ? m_limits.Current() : limits::Alarm::None;
  status.notesWaiting = m_notes.Waiting();
  return status;
}

void SessionControl::WriteComment(int folderFd) {
  std::string bytes;
  try {
    bytes = platform::Utf8ToCp1251(logformat::CommentBytes(m_comment));
  } catch (const std::bad_alloc&) {
    m_prompts.ShowMessage(platform::TranslateResource(kCommentNoMemoryText), "",
                          platform::MessageIcon::Exclamation);
    return;
  }
  if (!platform::WriteNewFile(folderFd, logformat::kCommentFileName, bytes))
    m_prompts.ShowMessage(platform::TranslateResource(kCommentFailedText), "",
                          platform::MessageIcon::Exclamation);
}

void SessionControl::WriteLimits(int folderFd) {
  const logformat::AlarmLimits& limits = m_limits.Limits();
  // Without limits no file, unless an earlier Start of this recording left
  // one: it is emptied, so that it names no limits that are not in force.
  struct stat st {};
  if (!limits.Any() && ::fstatat(folderFd, logformat::kLimitsFileName, &st, AT_SYMLINK_NOFOLLOW) != 0 &&
      errno == ENOENT)
    return;
  if (!platform::ReplaceFile(folderFd, logformat::kLimitsFileName, logformat::LimitsFileText(limits),
                             platform::TargetRule::OwnFile)) {
    const int error = errno;
    platform::RecordEvent(kProgramName,
                          std::string("could not write the limits file: ") + std::strerror(error));
    // Built by appending: GCC 12 at -O3 warns falsely about "text" + temporary.
    std::string message = platform::TranslateResource(kLimitsFailedText);
    message += '\n';
    message += FailureReason(error);
    m_prompts.ShowMessage(message, "", platform::MessageIcon::Exclamation);
  }
}

SessionControl::NoteOutcome SessionControl::AddNote(const std::string& text) {
  if (!m_recording) return NoteOutcome::NoSession;
  const platform::Instant now = platform::Clock().NowInstant();
  const int64_t ms = int64_t{now.seconds} * 1000 + now.local.wMilliseconds;
  const size_t waitingBefore = m_notes.Waiting();
  switch (m_notes.Add(ms, text)) {
    case NoteBook::AddResult::Empty:
      return NoteOutcome::Empty;
    case NoteBook::AddResult::BadTime:
      return NoteOutcome::BadTime;
    case NoteBook::AddResult::Added:
      break;
  }
  m_host.NotesChanged();
  if (m_notes.Waiting() == 0) {
    if (waitingBefore > 0) FlushNotes();  // records the recovery
    return NoteOutcome::Written;
  }
  const int error = errno;
  if (!m_notesFailing) {
    m_notesFailing = true;
    platform::RecordEvent(kProgramName, std::string("could not write a note to ") + m_settings.savingPath +
                                            "/" + logformat::kNotesFileName + ": " + std::strerror(error) +
                                            "; it is kept and tried again");
  }
  if (!m_noteMessageOpen && !m_unattended) {
    m_noteMessageOpen = true;
    std::string message = platform::TranslateResource(kNoteFailedText);
    message += '\n';
    message += logformat::kNotesFileName;
    message += ": ";
    message += FailureReason(error);
    m_prompts.ShowMessage(message, platform::TranslateResource(kErrorCaption), platform::MessageIcon::Error);
    m_noteMessageOpen = false;
  }
  return NoteOutcome::Waiting;
}

void SessionControl::FlushNotes() {
  if (m_notes.Waiting() > 0 && !m_notes.Flush()) return;
  if (m_notesFailing) {
    m_notesFailing = false;
    platform::RecordEvent(kProgramName, "notes written again");
  }
}

void SessionControl::RecordWaitingNotes() {
  FlushNotes();
  for (const std::string& line : m_notes.WaitingLines()) {
    std::string text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    platform::RecordEvent(kProgramName, "note not written to the notes file: " + text);
  }
}

void SessionControl::DeliverLimitEvents() {
  std::vector<limits::LimitEvent> events;
  events.swap(m_limitEvents);
  for (const limits::LimitEvent& e : events) {
    platform::RecordEvent(kProgramName, LimitRecord(e));
    m_host.LimitCrossed(e);
  }
}

void SessionControl::LastSave() {
  TapArrivals();  // the thread has ended: no lock needed
  DeliverLimitEvents();
  // The buffer goes right after this save: its readings are dropped only on
  // the user's word. Retry is for a user who has freed space meanwhile.
  m_inLastSave = true;
  for (;;) {
    errno = 0;  // so that the record names this save's reason only
    const SaveOutcome outcome = Save();
    RecordSave(outcome != SaveOutcome::Failed);
    if (outcome == SaveOutcome::Saved) break;
    // With nobody to answer, or a question that a signal closed: the rest
    // goes to the rescue folder.
    if (m_unattended ||
        !m_prompts.AskRetryCancel(platform::TranslateResource(kLastSaveFailedText),
                                  platform::TranslateResource(kErrorCaption), platform::MessageIcon::Error)) {
      if (m_unattended) {
        Rescue();
      } else {
        platform::RecordEvent(kProgramName, "unsaved readings dropped at the user's word");
      }
      break;
    }
  }
  ClearBuffer();
  SetSaveTimer(false);
  m_inLastSave = false;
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
  const RescueResult rescued = RescueReadings(m_reader.Shared(), unsaved, comment);
  if (!rescued.folder.empty()) {
    platform::RecordEvent(kProgramName,
                          std::to_string(rescued.saved) + " unsaved readings written to " + rescued.folder);
  }
  if (!rescued.complete) {
    platform::RecordEvent(kProgramName, std::to_string(unsaved - rescued.saved) +
                                            " readings could not be rescued: " + rescued.error);
  }
}

void SessionControl::EndUnattended() { m_unattended = true; }

void SessionControl::Stop() {
  if (m_inLastSave) return;
  if (m_storesSettings) WriteSettingsFile();
  m_host.EnableControl(kCancelButton, true);
  m_reader.RequestStop();
  m_reader.WaitForThread();
  m_recording = false;
  m_host.EnableControl(kStartButton, true);
  m_host.EnableControl(kStopButton, false);
  LastSave();
  FlushNotes();
  EndStatus();
  if (m_closeAfterSave) Close();
}

void SessionControl::Close() {
  // A close request while a last save asks its question (a signal, the close
  // box) comes after that save, never inside it.
  if (m_inLastSave) {
    m_closeAfterSave = true;
    return;
  }
  m_closeAfterSave = false;
  m_reader.RequestStop();
  m_reader.WaitForThread();
  m_recording = false;
  m_host.EnableControl(kStartButton, true);
  m_host.EnableControl(kStopButton, false);
  m_host.EnableControl(kCancelButton, true);
  LastSave();
  RecordWaitingNotes();
  EndStatus();
  m_host.ExchangeData(true);  // a failed field does not stop the closing
  WriteSettingsFile();
  Cancel();
}

void SessionControl::Cancel() {
  WriteSettingsToRegistry();
  m_refreshTimer.stop();
  m_saveTimer.stop();
  m_host.EndDialog();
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
  if (m_graphShown) m_host.RepaintGraph();
  std::optional<std::string> text;
  uint64_t pushed = 0;
  std::optional<platform::SystemTime> newest;
  {
    BufferLock buffer(m_reader);
    const std::lock_guard lock(buffer);
    TapArrivals();  // before the trim, which may drop saved readings
    const ReadingBuffer& shared = m_reader.Shared();
    pushed = shared.TotalPushed();
    if (shared.Size() > 0) newest = shared.At(0)->time;
    text = RefreshBuffer(m_reader.Shared(), m_lastSaved, platform::Clock().Now());
  }
  DeliverLimitEvents();
  if (m_notes.Waiting() > 0) FlushNotes();
  if (m_recording) m_watch.Update(std::chrono::steady_clock::now(), pushed, newest, m_reader.LineLost());
  // A silent device's last reading is no current temperature.
  if (m_watch.Current() == DeviceWatch::State::NotAnswering)
    m_host.ShowTemperature(kNoReadingText);
  else if (text)
    m_host.ShowTemperature(*text);
  m_host.ShowStatus(Status());
}

void SessionControl::EndStatus() {
  if (m_figures.recording) {
    m_figures.recording = false;
    m_figures.elapsedSeconds = platform::Clock().NowInstant().seconds - m_sessionStart.seconds;
  }
  m_watch.End();
  m_host.ShowStatus(Status());
}

void SessionControl::TimedSave() {
  if (!m_recording) return;
  bool saved = false;
  {
    BufferLock buffer(m_reader);
    const std::lock_guard lock(buffer);
    errno = 0;
    saved = SaveReadings();
  }
  RecordSave(saved);
  // Shown without the lock, so that the temperature box and the graph go on,
  // and one at a time: the save ticks that its loop lets through try again
  // quietly, and the readings stay until a save succeeds.
  if (!saved && !m_saveMessageOpen && !m_unattended) {
    m_saveMessageOpen = true;
    m_prompts.ShowMessage(m_failure.empty()
                              ? platform::TranslateResource(kSaveFailedText)
                              : platform::TranslateResource(kSaveFailedText) + ("\n" + m_failure),
                          platform::TranslateResource(kErrorCaption), platform::MessageIcon::Error);
    m_saveMessageOpen = false;
  }
}

void SessionControl::RecordSave(bool saved) {
  if (!saved) {
    const int error = errno;
    std::string what = "could not save the readings";
    m_failure.clear();
    if (m_fileNumber <= logformat::kMaxNumberedFile) {
      what += " to data file " + logformat::DataFileName(m_fileNumber);
      m_failure = logformat::DataFileName(m_fileNumber);
    }
    if (error != 0) {
      what += std::string(": ") + std::strerror(error);
      m_failure += (m_failure.empty() ? "" : ": ") + FailureReason(error);
    }
    platform::RecordEvent(kProgramName, what + "; they are kept for the next save");
    m_saveFailing = true;
  } else if (m_saveFailing) {
    platform::RecordEvent(kProgramName, "readings saved again");
    m_saveFailing = false;
  }
}

void SessionControl::TapArrivals() {
  const ReadingBuffer& buffer = m_reader.Shared();
  const int32_t size = buffer.Size();
  int32_t count = 0;
  while (count < size && buffer.At(count) != m_lastTapped) ++count;
  if (count == 0) return;
  m_lastTapped = buffer.At(0);
  // Oldest first, each reading once; the events wait until the lock is given back.
  for (int32_t age = count - 1; age >= 0; --age) {
    const Reading* r = buffer.At(age);
    const int64_t ms = int64_t{buffer.SecondsAt(age)} * 1000 + r->time.wMilliseconds;
    if (std::optional<limits::LimitEvent> e = m_limits.Feed(ms, r->temperature)) m_limitEvents.push_back(*e);
  }
  m_host.ReadingsArrived(buffer, count);
}

void SessionControl::ClearBuffer() {
  m_reader.ClearShared();
  m_lastSaved = nullptr;
  m_lastTapped = nullptr;
}

void SessionControl::SetSaveTimer(bool armed) {
  if (armed)
    m_saveTimer.start(settings::SaveTimerMilliseconds(m_settings.timeBetweenSaving));
  else
    m_saveTimer.stop();
}

void SessionControl::StartRefresh() { m_refreshTimer.start(kRefreshMilliseconds); }

void SessionControl::StopRefresh() { m_refreshTimer.stop(); }

std::optional<int> SessionControl::TimerPeriod(int id) const {
  const QTimer* timer = id == kRefreshTimer ? &m_refreshTimer : id == kSaveTimer ? &m_saveTimer : nullptr;
  if (timer == nullptr || !timer->isActive()) return std::nullopt;
  return timer->interval();
}

void SessionControl::Tick(int id) {
  platform::RunCommand(m_prompts, kProgramName, [this, id] {
    OnTimer(id);
    m_host.TimerTicked(id);
  });
}

int32_t SessionControl::UnsavedCount() const {
  const ReadingBuffer& buffer = m_reader.Shared();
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
    if (::fstatat(m_folder.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
      return name;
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
    if (m_fileNumber > logformat::kMaxNumberedFile) m_host.ContinueInNextFolder();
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
      if (!m_unattended) {
        if (std::optional<std::string> typed = m_host.AskFileName()) return lastName = *typed;
        // A dialog closed by a signal is no answer: the readings go on.
        if (!m_unattended) {
          declined = true;
          return std::nullopt;
        }
      }
      return lastName = FreeName();
    };
    // Each file moves the marker past its readings; a file that fails keeps
    // its number, so the numbers have no gaps and no reading is doubled.
    const auto fileDone = [&](int32_t newestAge) {
      m_lastSaved = m_reader.Shared().At(newestAge);
      if (numbered) ++m_fileNumber;
    };
    // Relative to the session's log folder, whatever is chosen now. Once that
    // folder is removed, creating a file in it fails instead of going elsewhere.
    run = m_recorder.WriteRun(m_folder.Get(), unsaved, m_periodStart, nextName, fileDone);
    savedNow += run.saved;
    if (!numbersRanOut || run.failed) break;
    unsaved = UnsavedCount();
    if (unsaved == 0) break;
  }
  if (savedNow > 0) m_host.Saved(lastName, savedNow);
  if (declined && savedNow == 0) {
    SetSaveTimer(true);
    return SaveOutcome::Declined;
  }
  m_figures.lastSave = platform::Clock().Now();
  m_figures.lastSaveOk = !run.failed;
  m_figures.lastSaveError = run.failed && run.error != 0 ? std::strerror(run.error) : std::string();
  m_figures.readingsSaved += static_cast<uint64_t>(savedNow);
  m_periodStart = CurrentSecond();
  SetSaveTimer(true);
  errno = run.error;
  if (run.failed) return SaveOutcome::Failed;
  return declined ? SaveOutcome::Declined : SaveOutcome::Saved;
}

void SessionControl::BeginFolderChoice() {
  m_host.ExchangeData(true);
  m_startedOnce = false;
  m_settings.savingPath = settings::StripSessionFolder(settings::TrimTrailingBlanks(m_settings.savingPath));
}

bool SessionControl::ContinueInFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) != 0) return false;
  platform::UniqueFd folder = OpenFolder(path);
  if (!folder.Valid()) return false;
  WriteComment(folder.Get());
  WriteLimits(folder.Get());
  m_notes.SetFolder(folder.Get(), false);
  m_folder = std::move(folder);
  m_fileNumber = 0;
  return true;
}

bool SessionControl::PrepareGraphRange() {
  m_host.ExchangeData(true);
  if (m_settings.minT > m_settings.maxT) std::swap(m_settings.minT, m_settings.maxT);
  if (m_settings.minT == m_settings.maxT) {
    m_prompts.ShowMessage(platform::TranslateResource(kEqualBoundsText), "", platform::MessageIcon::Warning);
    return false;
  }
  m_host.ExchangeData(false);
  return true;
}

}  // namespace monitor
