/*
 * Reads a reference log folder through the loader the caller gives and moves its readings onto the
 * shown log's time axis. It fills either aligned or error. The checks run in order: the folder's
 * first data file must be readable, the read must not fail, both documents need readings, and both
 * runs must cross the alignment temperature.
 */
#include "viewer/core/session/compare_run.h"

#include "logformat/logformat.h"
#include "platform/c_numbers.h"
#include "platform/text_translation.h"
#include "viewer/core/data/text_file.h"
#include "viewer/resources/resource_ids.h"

namespace viewer {

using namespace display;

ReferenceRun LoadReferenceRun(const std::string& folder, const CSolvantaDoc& log,
                              const analysis::Alignment& how,
                              const std::function<LoadResult(CSolvantaDoc&)>& read) {
  ReferenceRun run;
  // An empty folder name or an unreadable first data file stops this before the loader ever runs.
  if (folder.empty() || !CanOpenForReading(folder + "/" + logformat::kFirstDataFile)) {
    run.error = std::string(platform::TranslateResource(kNoLogFolderText)) + ": " + folder;
    return run;
  }
  CSolvantaDoc reference;
  const LoadResult loaded = read(reference);
  // The error stays empty here because the loader has already shown its format message.
  if (loaded.outcome == viewer::LoadResult::Outcome::FormatError) return run;
  if (reference.Empty() || log.Empty()) {
    run.error = std::string(platform::TranslateResource(kCompareNoReadingsText)) + folder;
    return run;
  }
  const analysis::AlignmentResult a = analysis::AlignReference(log, reference, how);
  // The temperature follows either crossing message, e.g. 37.5 gives "37.5 °C".
  const std::string degrees = platform::FormatC("%g °C", how.temperature);
  switch (a.failure) {
    case analysis::AlignmentResult::Failure::LogNeverCrosses:
      run.error = platform::TranslateResource(kLogNeverCrossesText) + degrees;
      return run;
    case analysis::AlignmentResult::Failure::ReferenceNeverCrosses:
      run.error = platform::TranslateResource(kReferenceNeverCrossesText) + degrees;
      return run;
    case analysis::AlignmentResult::Failure::None:
      break;
  }
  // The run owns a copy of the reference shifted by the alignment's offset; reference itself is
  // left as read.
  run.aligned = std::make_unique<CSolvantaDoc>(analysis::ShiftedCopy(reference, a.shiftMs));
  return run;
}

}  // namespace viewer
