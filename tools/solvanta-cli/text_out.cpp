/*
 * Collects output text in a string buffer and writes it either to stdout or through a
 * platform::FileReplacement that puts a file in place only on a successful Close. Open picks the
 * destination, FlushIfFull writes whenever the buffer reaches kBlock bytes, and Close writes the
 * rest and then commits or discards the file. OutputStreamBuf lets a std::ostream append into the
 * same buffer. WriteReport writes a whole report to stdout at once.
 */
#include "tools/solvanta-cli/text_out.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "platform/write_all.h"
#include "tools/solvanta-cli/folder_load.h"

namespace solvanta_cli {
namespace {

constexpr size_t kBlock = size_t{1} << 20;

}  // namespace

// A file still open at destruction was never closed, so it is discarded rather than committed;
// stdout is only flushed.
Output::~Output() {
  if (toFile_)
    Abandon();
  else
    Close();
}

bool Output::Open(const std::string& path) {
  if (path.empty() || path == "-") {
    file_ = stdout;
    path_ = "standard output";
    return true;
  }
  if (!replacement_.Begin(AT_FDCWD, path, platform::TargetRule::UserOutput)) {
    // Begin's EINVAL is reported as a target that is not a regular file; other errors keep their
    // system text.
    const char* reason = errno == EINVAL ? "not a regular file" : std::strerror(errno);
    std::fprintf(stderr, "solvanta-cli: cannot create %s: %s\n", path.c_str(), reason);
    return false;
  }
  toFile_ = true;
  path_ = path;
  buffer_.reserve(kBlock + 4096);
  return true;
}

void Output::FlushIfFull() {
  if (buffer_.size() >= kBlock) Write();
}

bool Output::Write() {
  // After the first failure later blocks are dropped unwritten, so only that failure is reported;
  // the buffer is cleared either way so it never grows past a block.
  if (!failed_ && !buffer_.empty()) {
    const bool written =
        toFile_ ? platform::WriteAll(replacement_.Fd(), buffer_)
                : file_ != nullptr && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size();
    if (!written) {
      std::fprintf(stderr, "solvanta-cli: cannot write %s: %s\n", path_.c_str(), std::strerror(errno));
      failed_ = true;
    }
  }
  buffer_.clear();
  return !failed_;
}

bool Output::Close() {
  if (toFile_) {
    Write();
    // Cleared before committing, so the destructor and a second Close leave the replacement alone.
    toFile_ = false;
    if (failed_) {
      replacement_.Discard();
      return false;
    }
    if (!replacement_.Commit()) {
      std::fprintf(stderr, "solvanta-cli: cannot write %s: %s\n", path_.c_str(), std::strerror(errno));
      failed_ = true;
    }
    return !failed_;
  }
  // A second Close, or a Close after Abandon, does nothing and repeats the earlier result.
  if (file_ == nullptr) return !failed_;
  Write();
  if (!failed_ && std::fflush(file_) != 0) {
    std::fprintf(stderr, "solvanta-cli: cannot write %s: %s\n", path_.c_str(), std::strerror(errno));
    failed_ = true;
  }
  file_ = nullptr;
  return !failed_;
}

void Output::Abandon() {
  buffer_.clear();
  if (toFile_) replacement_.Discard();
  toFile_ = false;
  file_ = nullptr;
}

OutputStreamBuf::int_type OutputStreamBuf::overflow(int_type c) {
  // An eof argument only asks for a flush; not_eof reports success without appending anything.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  out_.buffer() += traits_type::to_char_type(c);
  out_.FlushIfFull();
  return c;
}

std::streamsize OutputStreamBuf::xsputn(const char* s, std::streamsize n) {
  out_.buffer().append(s, static_cast<size_t>(n));
  out_.FlushIfFull();
  return n;
}

int WriteReport(const std::string& text, int exitCode) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) == 0) return exitCode;
  std::perror("solvanta-cli: cannot write standard output");
  // An exit code that already reports an error is kept; only success becomes kExitOutput.
  return exitCode == kExitOk ? kExitOutput : exitCode;
}

}  // namespace solvanta_cli
