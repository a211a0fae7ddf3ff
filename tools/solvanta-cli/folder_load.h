#pragma once
#include <string>

#include "viewer/core/data/log_loader.h"
#include "viewer/core/data/solvanta_doc.h"

namespace solvanta_cli {

enum ExitCode {
  kExitOk = 0,
  kExitOutput = 1,    // the output could not be written
  kExitFormat = 2,    // a header line failed its check
  kExitCalendar = 3,  // a header date-time the calendar conversion rejects
  kExitNoLog = 4,     // no folder there, or no data file "0000" in it
  kExitUsage = 64,
};

struct FolderLoad {
  CSolvantaDoc doc;
  viewer::LoadResult result;
  int exitCode = kExitOk;
};

// Loads the log folder at path (any path) with the viewer's loader, by its
// resolved path: the current directory is left alone. Problems are told on
// stderr; exitCode says which.
// Readings loaded before an error stay in doc. A progress bar appears on
// stderr when it is a terminal and the load takes longer than half a second.
FolderLoad LoadFolder(const std::string& path);

}  // namespace solvanta_cli
