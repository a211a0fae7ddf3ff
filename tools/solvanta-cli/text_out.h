#pragma once
#include <cstdio>
#include <string>

#include "platform/system_time.h"

namespace solvanta_cli {

// "YYYY-MM-DD HH:MM:SS.mmm", each field as stored, zero-padded (a field
// wider than its padding is printed whole); without ".mmm" when asked.
void AppendDateTime(std::string& out, const platform::SystemTime& t, bool milliseconds = true);

// printf "%.10g" in the C locale.
void AppendNumber(std::string& out, double value);

// Buffered output to stdout or to a file created for it.
class Output {
 public:
  Output() = default;
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // "" or "-": stdout. False, with the reason on stderr, when the file
  // cannot be created.
  bool Open(const std::string& path);
  // Appended text is written out in large blocks.
  std::string& buffer() { return buffer_; }
  void FlushIfFull();
  // Writes what is left; false, with the reason on stderr, if anything failed.
  bool Close();

 private:
  bool Write();

  FILE* file_ = nullptr;
  bool ownsFile_ = false;
  bool failed_ = false;
  std::string path_;
  std::string buffer_;
};

}  // namespace solvanta_cli
