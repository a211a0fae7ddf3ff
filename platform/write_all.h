#pragma once
#include <string>
#include <string_view>

namespace platform {

// Writes every byte to the descriptor, going on after interruptions and
// partial writes; false on any error or a write that takes nothing.
bool WriteAll(int fd, std::string_view bytes);

// Writes the file whole or not at all (see replace_file.h); false when any
// of that fails, and when the path's last element is a symbolic link,
// anything but a regular file or a file with other hard links.
bool WriteNewFile(const std::string& path, std::string_view bytes);
// The same for name in the folder held open as folderFd.
bool WriteNewFile(int folderFd, const std::string& name, std::string_view bytes);

}  // namespace platform
