#pragma once
#include <streambuf>
#include <string>

namespace platform {

// An output stream buffer over a file descriptor, written in large blocks;
// a failed write sets the stream's bad state (through the failed overflow or
// sync) and keeps errno.
class FdStreamBuf : public std::streambuf {
 public:
  explicit FdStreamBuf(int fd);
  ~FdStreamBuf() override = default;
  FdStreamBuf(const FdStreamBuf&) = delete;
  FdStreamBuf& operator=(const FdStreamBuf&) = delete;

  bool failed() const { return failed_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool Flush();

  int fd_;
  bool failed_ = false;
  std::string buffer_;
};

}  // namespace platform
