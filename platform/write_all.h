#pragma once
#include <string_view>

namespace platform {

// Writes every byte to the descriptor, going on after interruptions and
// partial writes; false on any error or a write that takes nothing.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace platform
