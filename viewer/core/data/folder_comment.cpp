/*
 * Reads at most kMaxCommentBytes of a folder's comment file and drops each CR that directly
 * precedes an LF, so the bytes read as a text stream gives them.
 */
#include "viewer/core/data/folder_comment.h"

#include <fcntl.h>

#include "logformat/logformat.h"
#include "platform/regular_file.h"

namespace viewer {

FolderComment ReadFolderComment(const std::string& folder) {
  const std::string path = folder + "/" + logformat::kCommentFileName;
  platform::FileStart file = platform::ReadFileStart(AT_FDCWD, path, kMaxCommentBytes);
  FolderComment comment;
  if (file.status != platform::FileStart::Status::Read) return comment;
  comment.cut = file.cut;
  comment.bytes.reserve(file.bytes.size());
  for (size_t i = 0; i < file.bytes.size(); ++i) {
    // A lone CR, or one that is the last byte read, is kept.
    if (file.bytes[i] == '\r' && i + 1 < file.bytes.size() && file.bytes[i + 1] == '\n') continue;
    comment.bytes += file.bytes[i];
  }
  return comment;
}

}  // namespace viewer
