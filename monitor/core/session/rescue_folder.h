#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "monitor/core/acquisition/reading_buffer.h"

namespace monitor {

// Where readings go when their log folder cannot take them and nobody is
// there to be asked (the program was told to end by a signal): a new folder
// of numbered data files in the log format, which the viewer opens as any
// log folder.

// $XDG_STATE_HOME/quorrel when XDG_STATE_HOME is an absolute path, else
// ~/.local/state/quorrel; "" when there is no home folder to name.
std::string RescueRoot();

struct RescueResult {
  bool complete = false;  // every reading given is in the folder
  std::string folder;     // the new folder's path, once it was made
  int32_t saved = 0;      // readings written, the oldest first
  std::string error;      // why not all of them, for a message
};

// Writes the count newest readings of buffer, oldest first, as data files
// "0000", "0001", ... (each at most kMaxReadingsPerFile readings, each under
// the second of its first reading) into a new folder "rescue-<date>-<time>"
// under RescueRoot(), made with its missing parents, mode 0700. comment
// (window-1251 bytes, line ends as CR LF) goes into its dirinfo. The caller
// holds the buffer's lock, or the reader thread has ended.
RescueResult RescueReadings(const ReadingBuffer& buffer, int32_t count, std::string_view comment = {});

}  // namespace monitor
