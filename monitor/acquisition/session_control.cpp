#include "monitor/acquisition/session_control.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "logformat/logformat.h"
#include "monitor/acquisition/refresh_tick.h"
#include "platform/cp1251.h"
#include "platform/dir_listing.h"
#include "platform/local_clock.h"
#include "platform/session_record.h"
#include "platform/write_all.h"

namespace {

constexpr const char* kErrorCaption = "Ошибка";
constexpr const char* kWarningCaption = "Предупреждение";
constexpr const char* kCreateFolderText =
    "Папка, которую вы задали не существует. Хотите ли вы её создать?";
constexpr const char* kChangeFolderFailedText = "Не удалось сменить папку.";
constexpr const char* kEarlierSessionText =
    "Возможно, в этой папки имеются данные, снятые во время предыдущих сеансов работы. "
    "В случае продолжения, эти данные будут потеряны. Продолжить?";
constexpr const char* kCommentFailedText = "Не удалось сохранить комментарий!";
constexpr const char* kEqualBoundsText = "Значение \"От\" не должно быть равным \"До\"!";
constexpr const char* kCommentNoMemoryText = "Не удаётся сохранить комментарий в файл!";
constexpr const char* kCreateFolderFailedText = "Не удалось создать папку";
constexpr const char* kThreadFailedText =
    "Не удалось запустить чтение порта, запись не начата.";
constexpr const char* kRemoveFailedText =
    "Не удалось удалить данные предыдущего сеанса, запись не начата. Файл";

// Holds the buffer lock for a scope.
class ReaderLock {
 public:
  explicit ReaderLock(PortReader& reader) : reader_(reader) { reader_.Lock(); }
  ~ReaderLock() { reader_.Unlock(); }
  ReaderLock(const ReaderLock&) = delete;
  ReaderLock& operator=(const ReaderLock&) = delete;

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

// Makes path the current folder. A missing last element under an existing
// folder is told apart from every other failure (a missing parent among them).
FolderChange EnterFolder(const std::string& path) {
  if (platform::SetCurrentDirectory(path)) return FolderChange::Entered;
  if (path.empty() || errno != ENOENT) return FolderChange::Failed;
  return IsFolder(ParentFolder(path)) ? FolderChange::LastElementMissing : FolderChange::Failed;
}

// A data file "0000" that can be read: a recording of an earlier session.
// Non-blocking: a FIFO of that name must not hold Start up.
bool HasFirstDataFile() {
  const int fd = ::open(logformat::kFirstDataFile, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool isFile = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  return isFile;
}

// Removes the numbered data files "0000" to "9999" of the current folder,
// nothing else. On failure returns the message that names the file and why.
std::optional<std::string> RemoveDataFiles() {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() == 4 && name.find_first_not_of("0123456789") == std::string::npos) names.push_back(name);
  }
  if (ec) return kRemoveFailedText + std::string(" .: ") + std::strerror(ec.value());
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (::unlink(name.c_str()) != 0 && errno != ENOENT) {
      return kRemoveFailedText + std::string(" ") + name + ": " + std::strerror(errno);
    }
  }
  return std::nullopt;
}

}  // namespace

SessionControl::SessionControl(PortReader& reader, ConnectionSettings& connection, SessionHost& host,
                               platform::UserPrompts& prompts)
    : m_recorder(reader.Shared(), connection.m_timeBetweenSaving, host),
      reader_(reader),
      connection_(connection),
      host_(host),
      prompts_(prompts) {}

settings::SettingsRefs SessionControl::Settings() {
  return {connection_.m_baudRate, connection_.m_portNumber, connection_.m_timeBetweenSaving,
          m_savingPath,           m_minT,                   m_maxT,
          connection_.m_devicePaths};
}

void SessionControl::ReadSettingsFromRegistry() { settings::ReadSettingsFromRegistry(Settings(), prompts_); }
void SessionControl::WriteSettingsToRegistry() { settings::WriteSettingsToRegistry(Settings()); }
bool SessionControl::WriteSettingsFile() { return settings::WriteSettingsFile(Settings(), m_startDir); }

void SessionControl::Start() {
  if (m_recording) return;  // the button is disabled then; a session runs once
  if (!host_.ExchangeData(true)) return;
  WriteSettingsToRegistry();
  reader_.ClearShared();
  // Its reading went with the buffer; the first refresh tick of the session sets it.
  m_recorder.m_lastSaved = nullptr;
  if (!m_startedOnce) m_recorder.m_fileNumber = 0;

  bool newFolder = false;
  switch (EnterFolder(m_savingPath)) {
    case FolderChange::Entered:
      break;
    case FolderChange::LastElementMissing:
      if (!prompts_.AskYesNo(kCreateFolderText, settings::kProgramName,
                             platform::MessageIcon::Exclamation)) {
        return;
      }
      if (::mkdir(m_savingPath.c_str(), 0777) != 0 || !platform::SetCurrentDirectory(m_savingPath)) {
        prompts_.ShowMessage(kCreateFolderFailedText + std::string(" ") + m_savingPath + ": " +
                                 std::strerror(errno),
                             kErrorCaption, platform::MessageIcon::Error);
        return;
      }
      newFolder = true;
      break;
    case FolderChange::Failed:
      prompts_.ShowMessage(kChangeFolderFailedText, kErrorCaption, platform::MessageIcon::Error);
      return;
  }

  if (!newFolder && !m_startedOnce && HasFirstDataFile()) {
    if (!prompts_.AskYesNo(kEarlierSessionText, kWarningCaption, platform::MessageIcon::Exclamation)) {
      return;
    }
    // As the question says: the earlier recording goes, so that none of its
    // files is read as part of the new one.
    if (const std::optional<std::string> failure = RemoveDataFiles()) {
      prompts_.ShowMessage(*failure, kErrorCaption, platform::MessageIcon::Error);
      return;
    }
  }

  WriteComment();
  // A folder chosen during the session must not take its data files.
  m_recorder.HoldCurrentFolder();
  m_recorder.m_periodStart = CurrentSecond();
  reader_.m_baudRate = connection_.m_baudRate;
  reader_.m_portNumber = connection_.m_portNumber;
  reader_.m_devicePath = settings::DevicePathFor(connection_, connection_.m_portNumber);
  m_recorder.ArmSaveTimer();
  if (!reader_.Open()) return;  // the save timer stays armed; its ticks find no session
  if (!reader_.StartThread()) {
    prompts_.ShowMessage(kThreadFailedText, kErrorCaption, platform::MessageIcon::Error);
    return;
  }

  host_.EnableControl(kCancelButton, false);
  m_recording = true;
  m_startedOnce = true;
  host_.EnableControl(kStartButton, false);
  host_.EnableControl(kStopButton, true);
}

void SessionControl::WriteComment() {
  std::string bytes;
  try {
    bytes = platform::Utf8ToCp1251(logformat::CommentBytes(m_comment));
  } catch (const std::bad_alloc&) {
    prompts_.ShowMessage(kCommentNoMemoryText, "", platform::MessageIcon::Exclamation);
    return;
  }
  if (!platform::WriteNewFile(logformat::kCommentFileName, bytes)) prompts_.ShowMessage(kCommentFailedText, "", platform::MessageIcon::Exclamation);
}

void SessionControl::LastSave() {
  // The buffer goes right after this save: its readings are dropped only on
  // the user's word. Retry is for a user who has freed space meanwhile.
  for (;;) {
    errno = 0;  // so that the record names this save's reason only
    const bool saved = m_recorder.SaveReadings();
    RecordSave(saved);
    if (saved) break;
    if (!prompts_.AskRetryCancel(kLastSaveFailedText, kErrorCaption, platform::MessageIcon::Error)) {
      platform::RecordEvent(settings::kProgramName, "unsaved readings dropped at the user's word");
      break;
    }
  }
  reader_.ClearShared();
  m_recorder.m_lastSaved = nullptr;
  host_.KillTimer(kSaveTimer);
}

void SessionControl::Stop() {
  WriteSettingsFile();
  host_.EnableControl(kCancelButton, true);
  reader_.RequestStop();
  reader_.WaitForThread();
  m_recording = false;
  host_.EnableControl(kStartButton, true);
  host_.EnableControl(kStopButton, false);
  LastSave();
}

void SessionControl::Close() {
  reader_.RequestStop();
  reader_.WaitForThread();
  m_recording = false;
  host_.EnableControl(kStartButton, true);
  host_.EnableControl(kStopButton, false);
  host_.EnableControl(kCancelButton, true);
  LastSave();
  host_.ExchangeData(true);  // a failed field does not stop the closing
  WriteSettingsFile();
  Cancel();
}

void SessionControl::Cancel() {
  WriteSettingsToRegistry();
  host_.EndDialog();
}

void SessionControl::CancelRequest() {
  if (!m_recording) Cancel();
}

void SessionControl::OnTimer(int id) {
  if (id == kRefreshTimer) RefreshTick();
  else if (id == kSaveTimer) TimedSave();
}

void SessionControl::RefreshTick() {
  if (m_graphShown) host_.RepaintGraph();
  ReaderLock lock(reader_);
  const std::optional<std::string> text =
      RefreshBuffer(reader_.Shared(), m_recorder.m_lastSaved, platform::Clock().Now());
  if (text) host_.ShowTemperature(*text);
}

void SessionControl::TimedSave() {
  if (!m_recording) return;
  bool saved = false;
  {
    ReaderLock lock(reader_);
    errno = 0;
    saved = m_recorder.SaveReadings();
  }
  RecordSave(saved);
  // Shown without the lock, so that the temperature box and the graph go on,
  // and one at a time: the save ticks that its loop lets through try again
  // quietly, and the readings stay until a save succeeds.
  if (!saved && !saveMessageOpen_) {
    saveMessageOpen_ = true;
    prompts_.ShowMessage(kSaveFailedText, kErrorCaption, platform::MessageIcon::Error);
    saveMessageOpen_ = false;
  }
}

void SessionControl::RecordSave(bool saved) {
  if (!saved) {
    const int error = errno;
    std::string what = "could not save the readings";
    if (m_recorder.m_fileNumber <= logformat::kMaxNumberedFile) {
      what += " to data file " + logformat::DataFileName(m_recorder.m_fileNumber);
    }
    if (error != 0) what += std::string(": ") + std::strerror(error);
    platform::RecordEvent(settings::kProgramName, what + "; they are kept for the next save");
    saveFailing_ = true;
  } else if (saveFailing_) {
    platform::RecordEvent(settings::kProgramName, "readings saved again");
    saveFailing_ = false;
  }
}

void SessionControl::BeginFolderChoice() {
  host_.ExchangeData(true);
  m_startedOnce = false;
  m_savingPath = settings::StripSessionFolder(settings::TrimTrailingBlanks(m_savingPath));
  if (!m_savingPath.empty()) {
    if (!m_savingPath.ends_with('/')) m_savingPath += '/';
    if (!platform::SetCurrentDirectory(m_savingPath)) m_savingPath = platform::HomeFolder();
  } else {
    m_savingPath = platform::HomeFolder();
    platform::SetCurrentDirectory(m_savingPath);
  }
  host_.ExchangeData(false);
  host_.ExchangeData(true);
}

bool SessionControl::PrepareGraphRange() {
  host_.ExchangeData(true);
  if (m_minT > m_maxT) std::swap(m_minT, m_maxT);
  if (m_minT == m_maxT) {
    prompts_.ShowMessage(kEqualBoundsText, "", platform::MessageIcon::Warning);
    return false;
  }
  host_.ExchangeData(false);
  return true;
}
