#include "viewer/core/export/second_text.h"

#include "viewer/core/export/iso_time.h"
#include "viewer/core/export/text_fields.h"

namespace viewer_export {

void SecondText::Prepare(int64_t second) {
  second_ = second;
  if (iso_) {
    ok_ = IsoSecondText(second, beforeMillis_, afterMillis_);
    return;
  }
  // The date-time the document gives a reading of this second, the failed
  // one included where the breakdown fails.
  beforeMillis_.clear();
  AppendDateTime(beforeMillis_, logformat::PlacedReadingTime(second, 0, &cache_), false);
  beforeMillis_ += '.';
  ok_ = true;
}

}  // namespace viewer_export
