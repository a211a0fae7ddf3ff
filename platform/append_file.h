#pragma once
#include <string>
#include <string_view>

// Appending to one of the programs' own files in a shared folder (the log
// folder's notes): each call adds its bytes whole or not at all, and they are
// on the disk when it returns true.
namespace platform {

// Appends bytes to name in the folder held open as folderFd (an O_PATH
// descriptor will do), creating the file (0666 before the umask) when missing.
// A symbolic link (ELOOP), anything but a regular file (EINVAL: a FIFO is
// never waited on) or a file with other hard links (EMLINK) at the name is
// refused and left as it is. The bytes are written with O_APPEND and synced
// (fdatasync; a file just made also syncs the folder). A write that fails part
// way cuts the file back to its length before, so no partial line stays.
// False with errno set when anything of that fails.
bool AppendToOwnFile(int folderFd, const std::string& name, std::string_view bytes);

}  // namespace platform
