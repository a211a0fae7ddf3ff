#pragma once
#include <cstddef>
#include <string>

namespace viewer {

// The most of a folder's comment file that the open dialog reads: a comment
// typed into the monitor is far shorter, and a huge file must not hold the
// dialog up when its folder is merely selected.
inline constexpr size_t kMaxCommentBytes = 64 * 1024;

struct FolderComment {
  std::string bytes;  // window-1251, CR LF read as LF
  bool cut = false;   // the file holds more than kMaxCommentBytes
};

// The comment file "dirinfo" of the folder at path `folder` as a text stream
// reads it, at most its first kMaxCommentBytes bytes; empty when it is
// missing, cannot be read or is no regular file.
FolderComment ReadFolderComment(const std::string& folder);

}  // namespace viewer
