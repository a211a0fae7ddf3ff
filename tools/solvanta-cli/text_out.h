#pragma once
#include <cstdio>
#include <streambuf>
#include <string>

#include "platform/replace_file.h"
#include "viewer/core/export/text_fields.h"

namespace solvanta_cli {

using viewer_export::AppendDateTime;
using viewer_export::AppendNumber;

// Buffered output to stdout or to a file made for it. A file is whole or
// absent: written beside its target under a temporary name and renamed over
// it by Close only when all of it was written; a file that was there stays
// as it was until then, and when anything fails.
class Output {
 public:
  Output() = default;
  ~Output();  // an output that was not closed is abandoned
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // "" or "-": stdout. False, with the reason on stderr, when the file
  // cannot be made there (its folder, or a FIFO, a device or a folder at
  // its name).
  bool Open(const std::string& path);
  // Appended text is written out in large blocks.
  std::string& buffer() { return buffer_; }
  void FlushIfFull();
  // Writes what is left and puts the file in place; false, with the reason
  // on stderr, if anything failed.
  bool Close();
  // Drops the file being written; the target stays as it was.
  void Abandon();

 private:
  bool Write();

  FILE* file_ = nullptr;  // stdout
  platform::FileReplacement replacement_;
  bool toFile_ = false;
  bool failed_ = false;
  std::string path_;
  std::string buffer_;
};

// A std::ostream's buffer that appends to an Output; the Output reports
// write errors when it is closed.
class OutputStreamBuf : public std::streambuf {
 public:
  explicit OutputStreamBuf(Output& out) : out_(out) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;

 private:
  Output& out_;
};

// Writes a whole report to stdout. Returns exitCode, or kExitOutput in its
// place when it was kExitOk and the write failed (told on stderr).
int WriteReport(const std::string& text, int exitCode);

}  // namespace solvanta_cli
