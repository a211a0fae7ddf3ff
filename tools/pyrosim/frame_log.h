#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/system_time.h"

namespace pyrosim {

// The record of frames sent in full, one line each:
// "YYYY-MM-DD HH:MM:SS.mmm RAW FRAME", with the local time the frame's "#"
// was sent, the raw value in decimal and the frame's nine characters.
class FrameLog {
 public:
  FrameLog() = default;
  ~FrameLog();
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;

  // An empty path records nothing.
  bool Open(const std::string& path, std::string& error);
  void Record(const platform::SystemTime& sent, unsigned raw, std::string_view frame);

  static std::string Line(const platform::SystemTime& sent, unsigned raw, std::string_view frame);

 private:
  std::FILE* file_ = nullptr;
};

// The frame for a raw value: "#", four hexadecimal digits, then four more.
std::string FrameText(unsigned raw, unsigned second);

}  // namespace pyrosim
