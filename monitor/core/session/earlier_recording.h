#pragma once
#include <optional>
#include <string>

#include "platform/system_time.h"

namespace monitor {

// An earlier recording in a log folder is never deleted to make room for a
// new one: its numbered data files and its dirinfo move into a subfolder
// named after the earlier recording's start, "previous-YYYY-MM-DD_HH-MM-SS",
// with "-2", "-3", ... when that name is taken. Readers of the folder's
// numbered files pass over subfolders.

inline constexpr const char* kPreviousFolderPrefix = "previous-";

// The subfolder's name for a recording that started at start.
std::string PreviousFolderName(const platform::SystemTime& start);

// When the earlier recording started: the period start in the header of its
// "0000", else that file's modification time in local time; nullopt when the
// folder holds no readable "0000".
std::optional<platform::SystemTime> EarlierRecordingStart(int folderFd);

struct MoveAsideResult {
  // The subfolder the recording went to (a name inside the log folder).
  std::string subfolder;
  // Empty on success; otherwise the file that could not be moved and why.
  // Files already moved have been put back where that could be done.
  std::string failure;
};

// Moves the numbered data files "0000" to "9999" and dirinfo of the folder
// into a new subfolder named after the recording's start; nothing else moves.
MoveAsideResult MoveEarlierRecording(int folderFd);

}  // namespace monitor
