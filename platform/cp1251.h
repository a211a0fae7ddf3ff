#pragma once
#include <string>
#include <string_view>

// Conversion between UTF-8 (our text everywhere in memory) and the
// window-1251 bytes of files shared with Windows-made log folders.
namespace platform {

// window-1251 bytes to UTF-8. The one unassigned byte (0x98) becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view bytes);

// UTF-8 to window-1251 bytes; a character the code page lacks, or a broken
// UTF-8 sequence, becomes '?'.
std::string Utf8ToCp1251(std::string_view utf8);

}  // namespace platform
