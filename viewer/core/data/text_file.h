#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

namespace viewer {

// A file opened for reading by name, relative to the current directory. Only
// regular files count: a folder, a pipe or a device under a data file's name
// cannot be opened, so nothing blocks and nothing reads forever.
class InputFile {
 public:
  InputFile() = default;
  explicit InputFile(const std::string& name) { Open(name); }
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool Open(const std::string& name);
  // The same, for a name relative to the open folder dirFd.
  bool OpenAt(int dirFd, const std::string& name);
  void Close();
  bool is_open() const { return fd_.Valid(); }
  int fd() const { return fd_.Get(); }

 private:
  platform::UniqueFd fd_;
};

// True when name can be opened for reading as InputFile opens it.
bool CanOpenForReading(const std::string& name);

// Size of a regular file; -1 when there is none under that name.
int64_t RegularFileSize(const std::string& name);
// The same, for a name relative to the open folder dirFd.
int64_t RegularFileSizeAt(int dirFd, const std::string& name);

// A folder held open by a descriptor, so that the files read in it are the
// files of that folder whatever happens to the current directory or to the
// path meanwhile. Needs the right to search the folder, not to list it.
class FolderHandle {
 public:
  explicit FolderHandle(const std::string& path);
  bool is_open() const { return fd_.Valid(); }
  int fd() const { return fd_.Get(); }

 private:
  platform::UniqueFd fd_;
};

// Reads a file line by line the way a text-mode stream's bounded getline does
// with a 1024-byte buffer: CR LF is read as LF (a lone CR stays), a line holds
// at most 1023 characters, and a longer one yields its first 1023 characters
// and puts the stream into the fail state, so no further line is read. A line
// ended by the end of the file is still returned. Text after a NUL byte does
// not count, as in a C string. Reads in large blocks; one buffer is reused
// for every file given to Reset.
class TextLineReader {
 public:
  static constexpr size_t kMaxLine = 1023;

  TextLineReader();
  // Starts on an open file (not owned); the previous file's state is dropped.
  void Reset(int fd);

  // The next line, valid until the next call. Once the stream has reached the
  // end of the file or failed, gives an empty line and stays failed.
  std::string_view Next();

  // Neither end of file nor fail state: another line may follow.
  bool good() const { return !eof_ && !fail_; }
  // The line just given ended at the end of the file, not at a line feed.
  bool lineUnterminated() const { return eof_ && !fail_; }
  // Bytes read from the file so far.
  uint64_t bytesRead() const { return bytesRead_; }

 private:
  void Fill();
  std::string_view Line(const char* start, size_t length);

  std::unique_ptr<char[]> buffer_;
  int fd_ = -1;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool sourceDone_ = false;
  bool eof_ = false;
  bool fail_ = false;
  uint64_t bytesRead_ = 0;
};

// The whole file as a text-mode stream reads it (CR LF read as LF); false
// when it cannot be opened. Reading stops early at a read error.
bool ReadTextFile(const std::string& name, std::string& out);

}  // namespace viewer
