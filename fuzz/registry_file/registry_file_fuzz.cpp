// The monitor's registry file as read at start-up. Whatever the text, the
// values come out with unique names, free of line breaks, and written back
// they read as the same values: a file the program rewrote never changes the
// settings it holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/registry_file.h"

namespace {

const std::string kKey = "HKEY_CURRENT_USER\\SOFTWARE\\Quorrel";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const platform::RegistryKey::Values values = platform::RegistryKey::Parse(kKey, text);

  for (size_t i = 0; i < values.size(); ++i) {
    const auto& [name, value] = values[i];
    FUZZ_CHECK(name.find('\n') == std::string::npos);
    FUZZ_CHECK(value.text.find('\n') == std::string::npos);
    if (value.type == platform::RegistryType::Dword)
      FUZZ_CHECK(value.text.empty());
    else
      FUZZ_CHECK(value.dword == 0);
    for (size_t k = 0; k < i; ++k) FUZZ_CHECK(values[k].first != name);
  }

  const std::string written = platform::RegistryKey::Format(kKey, values);
  FUZZ_CHECK(platform::RegistryKey::Parse(kKey, written) == values);
  FUZZ_CHECK(platform::RegistryKey::Format(kKey, platform::RegistryKey::Parse(kKey, written)) == written);
  // Values under another key are never taken.
  FUZZ_CHECK(platform::RegistryKey::Parse(kKey + "\\Other", written).empty());
  return 0;
}
