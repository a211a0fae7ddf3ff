#pragma once
#include <string>

namespace viewer {

// What a path is to the viewer: a log folder is a folder holding a data file
// "0000" that can be opened for reading. The one rule for the open dialog's
// OK, a folder named on the command line and solvanta-cli.
struct LogFolderLook {
  enum class Kind {
    LogFolder,
    Missing,     // the path leads nowhere (error says why)
    NotAFolder,  // a file, not a folder
    NoDataFile,  // no data file "0000" that could be read
    NoAccess,    // a "0000" that the user may not read
  };
  Kind kind = Kind::Missing;
  int error = 0;       // errno when the path could not be resolved
  std::string folder;  // the path resolved (links, "." and ".." gone)
  bool IsLogFolder() const { return kind == Kind::LogFolder; }
};

LogFolderLook LookAtLogFolder(const std::string& path);

}  // namespace viewer
