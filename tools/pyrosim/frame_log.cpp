/*
 * Writes the simulator's record of sent frames to a text file, one line per frame, and builds a
 * frame's text from its raw value. When Open is given an empty path, file_ stays null and each
 * later Record returns at once. Otherwise Record formats its line through Line and flushes it.
 */
#include "tools/pyrosim/frame_log.h"

#include <cerrno>
#include <cstring>

#include "platform/c_numbers.h"

namespace pyrosim {

FrameLog::~FrameLog() {
  if (file_) std::fclose(file_);
}

bool FrameLog::Open(const std::string& path, std::string& error) {
  if (path.empty()) return true;
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// %.*s takes the view's length, since a string_view need not end in a null; raw 16232 with frame
// "#3F68ABCD" ends the line in "16232 #3F68ABCD".
std::string FrameLog::Line(const platform::SystemTime& t, unsigned raw, std::string_view frame) {
  return platform::FormatC("%04u-%02u-%02u %02u:%02u:%02u.%03u %u %.*s\n", t.wYear, t.wMonth, t.wDay, t.wHour,
                           t.wMinute, t.wSecond, t.wMilliseconds, raw, static_cast<int>(frame.size()),
                           frame.data());
}

void FrameLog::Record(const platform::SystemTime& sent, unsigned raw, std::string_view frame) {
  if (!file_) return;
  const std::string line = Line(sent, raw, frame);
  std::fwrite(line.data(), 1, line.size(), file_);
  // Every line at once, so that a reader sees all frames sent so far.
  std::fflush(file_);
}

// Each value is cut to 16 bits: raw 0x13F68 and second 0xABCD give "#3F68ABCD".
std::string FrameText(unsigned raw, unsigned second) {
  return platform::FormatC("#%04X%04X", raw & 0xFFFF, second & 0xFFFF);
}

}  // namespace pyrosim
