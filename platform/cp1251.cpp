/*
 * Converts between window-1251 and UTF-8 with iconv: each public function opens a Converter for
 * its direction and runs the whole input through it, with a skip step that writes a replacement
 * and moves past the bytes iconv refuses.
 */
#include "platform/cp1251.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace platform {
namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as possible; on an invalid or unconvertible sequence
  // calls skip(in, left, out) to step over it.
  template <typename Skip>
  std::string Run(std::string_view input, Skip skip) {
    std::string out;
    char buffer[1024];
    char* in = const_cast<char*>(input.data());
    size_t left = input.size();
    while (left > 0) {
      char* dst = buffer;
      size_t room = sizeof buffer;
      const size_t rc = iconv(cd_, &in, &left, &dst, &room);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      // E2BIG only means the 1024-byte buffer filled, so the loop just drains it and goes on; any
      // other stop is a bad or unconvertible sequence the skip step must step past, after which
      // the conversion state is reset.
      if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
        skip(in, left, out);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return out;
  }

 private:
  iconv_t cd_;
};

size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view bytes) {
  Converter conv("UTF-8", "CP1251");
  return conv.Run(bytes, [](char*& in, size_t& left, std::string& out) {
    out += "\xEF\xBF\xBD";
    ++in;
    --left;
  });
}

std::string Utf8ToCp1251(std::string_view utf8) {
  Converter conv("CP1251", "UTF-8");
  return conv.Run(utf8, [](char*& in, size_t& left, std::string& out) {
    out += '?';
    size_t n = Utf8SequenceLength(static_cast<unsigned char>(*in));
    // Bytes D0 41: the lead gives 2, but 41 is no continuation byte, so D0 alone becomes '?' and
    // 41 then converts as 'A'.
    if (n > left) n = left;
    // A broken sequence: step over its lead byte only.
    for (size_t i = 1; i < n; ++i) {
      if ((static_cast<unsigned char>(in[i]) & 0xC0) != 0x80) {
        n = 1;
        break;
      }
    }
    in += n;
    left -= n;
  });
}

}  // namespace platform
