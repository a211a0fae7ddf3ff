#include "tools/solvanta-cli/text_out.h"

#include <cerrno>
#include <cstring>

#include "tools/solvanta-cli/folder_load.h"

namespace solvanta_cli {
namespace {

constexpr size_t kBlock = size_t{1} << 20;

}  // namespace

Output::~Output() { Close(); }

bool Output::Open(const std::string& path) {
  if (path.empty() || path == "-") {
    file_ = stdout;
    path_ = "standard output";
    return true;
  }
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) {
    std::fprintf(stderr, "solvanta-cli: cannot create %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  ownsFile_ = true;
  path_ = path;
  buffer_.reserve(kBlock + 4096);
  return true;
}

void Output::FlushIfFull() {
  if (buffer_.size() >= kBlock) Write();
}

bool Output::Write() {
  if (file_ != nullptr && !failed_ && !buffer_.empty() &&
      std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
    std::fprintf(stderr, "solvanta-cli: cannot write %s: %s\n", path_.c_str(), std::strerror(errno));
    failed_ = true;
  }
  buffer_.clear();
  return !failed_;
}

bool Output::Close() {
  if (file_ == nullptr) return !failed_;
  Write();
  const bool flushed = std::fflush(file_) == 0;
  const bool closed = !ownsFile_ || std::fclose(file_) == 0;
  if (!failed_ && (!flushed || !closed)) {
    std::fprintf(stderr, "solvanta-cli: cannot write %s: %s\n", path_.c_str(), std::strerror(errno));
    failed_ = true;
  }
  file_ = nullptr;
  return !failed_;
}

OutputStreamBuf::int_type OutputStreamBuf::overflow(int_type c) {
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
  return exitCode == kExitOk ? kExitOutput : exitCode;
}

}  // namespace solvanta_cli
