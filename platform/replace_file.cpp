#include "platform/replace_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

#include "platform/write_all.h"

namespace platform {
namespace {

constexpr int kMaxLinkDepth = 40;  // as the kernel counts a link chain
// A temporary name is "." + the target's name (cut) + "." + six characters,
// within the 255 bytes a name may take.
constexpr size_t kMaxBaseInTemp = 200;

// Six characters that differ from one call to the next and between processes.
std::string UniqueSuffix() {
  static std::atomic<unsigned long long> counter{0};
  unsigned long long x =
      counter.fetch_add(1) * 0x9E3779B97F4A7C15ULL ^ static_cast<unsigned long long>(::getpid()) << 32 ^
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string out;
  for (int i = 0; i < 6; ++i) {
    out += kLetters[x % 62];
    x /= 62;
  }
  return out;
}

}  // namespace

bool IsOutOfRoom(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

FileReplacement::~FileReplacement() { Discard(); }

bool FileReplacement::Begin(int folderFd, const std::string& name, TargetRule rule) {
  Discard();
  std::string path = name;
  for (int depth = 0;; ++depth) {
    if (path.empty()) {
      errno = ENOENT;
      return false;
    }
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    base_ = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base_.empty() || base_ == "." || base_ == "..") {
      errno = EISDIR;
      return false;
    }
    UniqueFd folder(::openat(folderFd, dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid()) return false;
    struct stat st {};
    if (::fstatat(folder.Get(), base_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return false;
      folder_ = std::move(folder);
      hasMode_ = false;
      break;
    }
    if (S_ISLNK(st.st_mode)) {
      if (rule == TargetRule::OwnFile || depth >= kMaxLinkDepth) {
        errno = ELOOP;
        return false;
      }
      // The user's output through a link: the file it names is replaced and
      // the link stays.
      char target[PATH_MAX];
      const ssize_t n = ::readlinkat(folder.Get(), base_.c_str(), target, sizeof target - 1);
      if (n < 0) return false;
      folder_ = std::move(folder);
      folderFd = folder_.Get();
      path.assign(target, static_cast<size_t>(n));
      continue;
    }
    if (!S_ISREG(st.st_mode)) {
      errno = EINVAL;
      return false;
    }
    if (rule == TargetRule::OwnFile && st.st_nlink > 1) {
      errno = EMLINK;
      return false;
    }
    folder_ = std::move(folder);
    hasMode_ = true;
    mode_ = st.st_mode & 07777;
    break;
  }

  // Appended piece by piece: GCC 12 takes "." + a temporary for an
  // overlapping copy at -O3 (-Wrestrict) and fails the Release build.
  std::string stem = ".";
  stem.append(base_, 0, kMaxBaseInTemp);
  stem += '.';
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = stem;
    temp_ += UniqueSuffix();
    file_.Reset(
        ::openat(folder_.Get(), temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file_.Valid()) break;
    if (errno != EEXIST) {
      temp_.clear();
      return false;
    }
  }
  if (!file_.Valid()) {
    temp_.clear();
    return false;
  }
  if (hasMode_) (void)::fchmod(file_.Get(), mode_);  // a replaced file keeps its permissions
  return true;
}

bool FileReplacement::Commit() {
  if (!file_.Valid()) {
    errno = EBADF;
    return false;
  }
  bool ok = ::fdatasync(file_.Get()) == 0;
  int error = errno;
  if (!file_.Close() && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::renameat(folder_.Get(), temp_.c_str(), folder_.Get(), base_.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    Discard();
    errno = error;
    return false;
  }
  temp_.clear();
  // The rename itself reaches the disk with the folder. A folder that may
  // not be read cannot be synced; the file is in place all the same.
  const UniqueFd folder(::openat(folder_.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Valid()) (void)::fsync(folder.Get());
  return true;
}

void FileReplacement::Discard() {
  const int error = errno;
  file_.Reset();
  if (!temp_.empty()) ::unlinkat(folder_.Get(), temp_.c_str(), 0);
  temp_.clear();
  errno = error;
}

bool ReplaceFile(int folderFd, const std::string& name, std::string_view bytes, TargetRule rule) {
  FileReplacement file;
  if (!file.Begin(folderFd, name, rule)) return false;
  errno = 0;
  if (!WriteAll(file.Fd(), bytes)) {
    if (errno == 0) errno = ENOSPC;  // a write that took nothing
    file.Discard();
    return false;
  }
  return file.Commit();
}

}  // namespace platform
