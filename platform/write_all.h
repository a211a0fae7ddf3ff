#pragma once
#include <string>
#include <string_view>

namespace platform {

// Writes every byte to the descriptor, going on after interruptions and
// partial writes; false on any error or a write that takes nothing.
bool WriteAll(int fd, std::string_view bytes);

// Creates the file or empties it, writes every byte and closes it; false when
// any of that fails, the close included, and when the path's last element is
// a symbolic link or anything but a regular file.
bool WriteNewFile(const std::string& path, std::string_view bytes);
// The same for name in the folder held open as folderFd.
bool WriteNewFile(int folderFd, const std::string& name, std::string_view bytes);

}  // namespace platform
