#pragma once
#include <functional>
#include <memory>
#include <string>

#include "viewer/core/analysis/compare_alignment.h"
#include "viewer/core/data/log_loader.h"
#include "viewer/core/data/solvanta_doc.h"

namespace viewer {

// A reference run read for File › Compare With…: its readings moved onto
// the log's time axis, or why there are none.
struct ReferenceRun {
  std::unique_ptr<CSolvantaDoc> aligned;
  // The message for the user; empty when the loader has told it already.
  std::string error;
};

// Reads the log folder at `folder` into a document with `read` (the
// session's loader; a calendar error propagates as the loader throws it) and
// lays it over `log` as `how` asks. A folder without "0000", one without
// readings or a temperature either run never passes give an error and no run.
ReferenceRun LoadReferenceRun(const std::string& folder, const CSolvantaDoc& log,
                              const analysis::Alignment& how,
                              const std::function<LoadResult(CSolvantaDoc&)>& read);

}  // namespace viewer
