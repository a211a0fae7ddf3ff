#include "viewer/core/data/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace viewer {
namespace {

constexpr size_t kBlock = size_t{1} << 20;

// read() that retries when interrupted; 0 at the end, -1 on an error.
ssize_t ReadSome(int fd, char* into, size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, into, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

}  // namespace

InputFile::~InputFile() { Close(); }

bool InputFile::Open(const std::string& name) { return OpenAt(AT_FDCWD, name); }

bool InputFile::OpenAt(int dirFd, const std::string& name) {
  Close();
  if (name.empty()) return false;
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  platform::UniqueFd fd(::openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.Valid()) return false;
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
  fd_ = std::move(fd);
  return true;
}

void InputFile::Close() { fd_.Reset(); }

bool CanOpenForReading(const std::string& name) { return InputFile(name).is_open(); }

int64_t RegularFileSize(const std::string& name) { return RegularFileSizeAt(AT_FDCWD, name); }

int64_t RegularFileSizeAt(int dirFd, const std::string& name) {
  struct stat st {};
  if (::fstatat(dirFd, name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

FolderHandle::FolderHandle(const std::string& path) {
  if (!path.empty()) fd_.Reset(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

TextLineReader::TextLineReader() : buffer_(new char[kBlock]) {}

void TextLineReader::Reset(int fd) {
  fd_ = fd;
  pos_ = end_ = 0;
  sourceDone_ = fd < 0;
  eof_ = fail_ = false;
  bytesRead_ = 0;
}

void TextLineReader::Fill() {
  if (pos_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
  }
  const ssize_t n = ReadSome(fd_, buffer_.get() + end_, kBlock - end_);
  if (n <= 0) {
    // The end of the file, or a read error, which ends the stream as well.
    sourceDone_ = true;
    return;
  }
  end_ += static_cast<size_t>(n);
  bytesRead_ += static_cast<uint64_t>(n);
}

std::string_view TextLineReader::Line(const char* start, size_t length) {
  if (length > kMaxLine) {
    length = kMaxLine;
    fail_ = true;
  }
  if (const void* nul = std::memchr(start, '\0', length)) {
    length = static_cast<size_t>(static_cast<const char*>(nul) - start);
  }
  return std::string_view(start, length);
}

std::string_view TextLineReader::Next() {
  if (!good()) {
    fail_ = true;
    return {};
  }
  for (;;) {
    const char* start = buffer_.get() + pos_;
    const size_t available = end_ - pos_;
    if (const void* found = std::memchr(start, '\n', available)) {
      size_t length = static_cast<size_t>(static_cast<const char*>(found) - start);
      pos_ += length + 1;
      if (length > 0 && start[length - 1] == '\r') --length;  // CR LF reads as LF
      return Line(start, length);
    }
    if (sourceDone_) {
      pos_ = end_;
      eof_ = true;
      if (available == 0) {
        fail_ = true;  // nothing extracted
        return {};
      }
      return Line(start, available);
    }
    // More than 1024 bytes without a line feed: even if the last of them is a
    // CR that pairs with a coming LF, the line is over the limit.
    if (available > kMaxLine + 1) {
      pos_ = end_;
      return Line(start, kMaxLine + 1);
    }
    Fill();
  }
}

bool ReadTextFile(const std::string& name, std::string& out) {
  out.clear();
  InputFile file(name);
  if (!file.is_open()) return false;
  std::string raw;
  char block[65536];
  for (;;) {
    const ssize_t n = ReadSome(file.fd(), block, sizeof block);
    if (n <= 0) break;
    raw.append(block, static_cast<size_t>(n));
  }
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    out += raw[i];
  }
  return true;
}

}  // namespace viewer
