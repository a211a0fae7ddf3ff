#include "tools/solvanta-cli/text_out.h"

#include <cerrno>
#include <charconv>
#include <cstring>

namespace solvanta_cli {
namespace {

constexpr size_t kBlock = size_t{1} << 20;

void AppendPadded(std::string& out, unsigned value, int width) {
  char digits[8];
  const auto r = std::to_chars(digits, digits + sizeof digits, value);
  const auto length = static_cast<int>(r.ptr - digits);
  if (length < width) out.append(static_cast<size_t>(width - length), '0');
  out.append(digits, r.ptr);
}

}  // namespace

void AppendDateTime(std::string& out, const platform::SystemTime& t, bool milliseconds) {
  AppendPadded(out, t.wYear, 4);
  out += '-';
  AppendPadded(out, t.wMonth, 2);
  out += '-';
  AppendPadded(out, t.wDay, 2);
  out += ' ';
  AppendPadded(out, t.wHour, 2);
  out += ':';
  AppendPadded(out, t.wMinute, 2);
  out += ':';
  AppendPadded(out, t.wSecond, 2);
  if (milliseconds) {
    out += '.';
    AppendPadded(out, t.wMilliseconds, 3);
  }
}

void AppendNumber(std::string& out, double value) {
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 10);
  out.append(text, r.ptr);
}

Output::~Output() { Close(); }

bool Output::Open(const std::string& path) {
  if (path.empty() || path == "-") {
    file_ = stdout;
    path_ = "standard output";
    return true;
  }
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) {
    std::fprintf(stderr, "solvanta-cli: cannot create %s: %s\n", path.c_str(),
                 std::strerror(errno));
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
    std::fprintf(stderr, "solvanta-cli: cannot write %s: %s\n", path_.c_str(),
                 std::strerror(errno));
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
    std::fprintf(stderr, "solvanta-cli: cannot write %s: %s\n", path_.c_str(),
                 std::strerror(errno));
    failed_ = true;
  }
  file_ = nullptr;
  return !failed_;
}

}  // namespace solvanta_cli
