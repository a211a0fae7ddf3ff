/*
 * Reads a small credentials file through one descriptor. It opens without blocking, uses fstat to
 * check that the opened file is regular and not readable by group or others, reads it whole up to
 * a size bound, and takes the first two lines.
 */
#include "monitor/core/feed/feed_credentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/unique_fd.h"

namespace monitor::feed {
namespace {

// Removes the first line and its LF from text. A last line without LF takes the rest, and a
// missing line yields an empty string, so a one-line file gives an empty password.
std::string TakeLine(std::string& text) {
  const size_t end = text.find('\n');
  std::string line = text.substr(0, end);
  text.erase(0, end == std::string::npos ? text.size() : end + 1);
  if (line.ends_with('\r')) line.pop_back();
  return line;
}

}  // namespace

std::optional<Credentials> ReadCredentials(const std::string& path, std::string& error) {
  // Non-blocking: a FIFO in its place must not hold the program up.
  const platform::UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  // Checking the open descriptor rather than the path means the checks hold for the very file that
  // is read.
  if (!file.Valid() || ::fstat(file.Get(), &st) != 0) {
    error = path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    error = path + ": not a regular file";
    return std::nullopt;
  }
  if ((st.st_mode & (S_IRGRP | S_IROTH)) != 0) {
    error = path + ": other users may read it; make it readable by its owner only (chmod 600)";
    return std::nullopt;
  }
  std::string text;
  char block[4096];
  for (;;) {
    const ssize_t n = ::read(file.Get(), block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = path + ": " + std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(block, static_cast<size_t>(n));
    if (text.size() > 65536) {
      error = path + ": too long for a user name and a password";
      return std::nullopt;
    }
  }
  Credentials credentials;
  credentials.user = TakeLine(text);
  credentials.password = TakeLine(text);
  if (credentials.user.empty()) {
    error = path + ": no user name on the first line";
    return std::nullopt;
  }
  return credentials;
}

}  // namespace monitor::feed
