// A log folder's comment file as the open dialog shows it: read as text
// (CR LF as LF) and decoded from window-1251. The text is valid UTF-8 and
// encodes back to the same bytes, but for the one unassigned byte.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/cp1251.h"
#include "viewer/core/data/text_file.h"

namespace {

bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    uint32_t code = 0;
    if (lead < 0x80)
      n = 1, code = lead;
    else if ((lead & 0xE0) == 0xC0)
      n = 2, code = lead & 0x1Fu;
    else if ((lead & 0xF0) == 0xE0)
      n = 3, code = lead & 0x0Fu;
    else if ((lead & 0xF8) == 0xF0)
      n = 4, code = lead & 0x07u;
    else
      return false;
    if (i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      code = code << 6 | (c & 0x3Fu);
    }
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

// A file in memory, rewritten for every input, and a name that opens it.
struct MemoryFile {
  int fd;
  std::string name;
};

const MemoryFile& TheMemoryFile() {
  static const MemoryFile file = [] {
    const int fd = memfd_create("dirinfo", MFD_CLOEXEC);
    FUZZ_CHECK(fd >= 0);
    return MemoryFile{fd, "/proc/self/fd/" + std::to_string(fd)};
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const MemoryFile& file = TheMemoryFile();
  FUZZ_CHECK(ftruncate(file.fd, 0) == 0);
  FUZZ_CHECK(pwrite(file.fd, data, size, 0) == static_cast<ssize_t>(size));
  std::string text;
  FUZZ_CHECK(viewer::ReadTextFile(file.name, text));

  std::string expected;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    expected += bytes[i];
  }
  FUZZ_CHECK(text == expected);

  const std::string utf8 = platform::Cp1251ToUtf8(text);
  FUZZ_CHECK(utf8.size() <= text.size() * 3);
  FUZZ_CHECK(ValidUtf8(utf8));
  std::string back = text;
  for (char& c : back) {
    if (static_cast<unsigned char>(c) == 0x98) c = '?';
  }
  FUZZ_CHECK(platform::Utf8ToCp1251(utf8) == back);
  return 0;
}
