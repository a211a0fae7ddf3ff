#pragma once
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace testing_support {

// A real, small file system: a tmpfs of the given size mounted on an empty
// folder, unmounted when the object goes. Mounting needs root (or a user
// namespace that allows it); ok() says whether it worked, why() why not.
class SmallDisk {
 public:
  SmallDisk(const std::string& folder, size_t bytes) : folder_(folder) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (!mounted_) why_ = std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool ok() const { return mounted_; }
  const std::string& why() const { return why_; }

 private:
  std::string folder_;
  bool mounted_ = false;
  std::string why_;
};

// A file that takes up the free room of its file system, and gives some back.
class Ballast {
 public:
  explicit Ballast(const std::string& path) : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)) {}
  ~Ballast() {
    if (fd_ >= 0) ::close(fd_);
  }
  Ballast(const Ballast&) = delete;
  Ballast& operator=(const Ballast&) = delete;

  // Writes until the disk is full; the bytes it holds then.
  off_t Fill() {
    static const char chunk[4096] = {};
    while (::pwrite(fd_, chunk, sizeof chunk, size_) > 0) size_ += sizeof chunk;
    return size_;
  }
  // Gives bytes back to the file system.
  void Free(off_t bytes) {
    size_ = bytes >= size_ ? 0 : size_ - bytes;
    if (::ftruncate(fd_, size_) != 0) size_ = -1;
  }

 private:
  int fd_;
  off_t size_ = 0;
};

}  // namespace testing_support
