/*
 * Buffers output in a 64 KiB put area and hands it to WriteAll when it fills or on sync.
 */
#include "platform/fd_streambuf.h"

#include "platform/write_all.h"

namespace platform {

FdStreamBuf::FdStreamBuf(int fd) : fd_(fd), buffer_(size_t{1} << 16, '\0') {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool FdStreamBuf::Flush() {
  const std::string_view pending(pbase(), static_cast<size_t>(pptr() - pbase()));
  if (!failed_ && !pending.empty() && !WriteAll(fd_, pending)) failed_ = true;
  // Reset even after a failure, so later output is dropped rather than overflowing the buffer;
  // once failed, nothing more is written.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return !failed_;
}

FdStreamBuf::int_type FdStreamBuf::overflow(int_type c) {
  if (!Flush()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int FdStreamBuf::sync() { return Flush() ? 0 : -1; }

}  // namespace platform
