#pragma once
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

// Files written whole or not at all: the bytes go into a temporary file in
// the target's own folder, which is synced and renamed over the target only
// once complete, and the folder is synced after the rename. Until then the
// target keeps what it held; a failure leaves it as it was and removes the
// temporary file.
namespace platform {

// What may stand at the target's name.
enum class TargetRule {
  // The programs' own files in shared folders (data files, dirinfo, the
  // settings files): a symbolic link (ELOOP), anything but a regular file
  // (EINVAL) or a file with other hard links (EMLINK) is refused and left as
  // it is, so nothing planted there is replaced or written through.
  OwnFile,
  // A file the user named as the output: a symbolic link is followed and its
  // target replaced; a FIFO, a device, a folder (EINVAL) is refused.
  UserOutput,
};

class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Checks the target name (relative to folderFd; AT_FDCWD for a path) by
  // the rule and creates the temporary file beside it. False with errno set
  // when the name is refused or the file cannot be created.
  bool Begin(int folderFd, const std::string& name, TargetRule rule);
  // The temporary file, open for writing.
  int Fd() const { return file_.Get(); }
  // Syncs the temporary file and renames it over the target. False with
  // errno set when any of that fails; the temporary file is then removed.
  bool Commit();
  // Removes the temporary file; the target stays as it was.
  void Discard();

 private:
  UniqueFd folder_;  // the folder that holds the target
  std::string base_;
  std::string temp_;
  UniqueFd file_;
  bool hasMode_ = false;
  unsigned mode_ = 0;  // the replaced file's permissions, kept
};

// Writes bytes as name, whole or not at all.
bool ReplaceFile(int folderFd, const std::string& name, std::string_view bytes, TargetRule rule);

// True when errno says the disk (or the user's share of it, or the file-size
// limit) has no room: a smaller file may still fit.
bool IsOutOfRoom(int error);

}  // namespace platform
