#pragma once
#include "logformat/reading.h"
#include "platform/calendar_time.h"

namespace monitor::feed {

// Where a session's readings and state go besides the log folder. Both calls
// come from the user-interface thread and return at once: the sending is
// someone else's job.
class ReadingFeed {
 public:
  virtual ~ReadingFeed() = default;
  // One reading, in the order they were taken; seconds is its calendar second.
  virtual void Publish(const Reading& reading, platform::CalendarTime seconds) = 0;
  // The state, one of the status texts of feed_payload.h; a repeat is ignored.
  virtual void SetStatus(const char* status) = 0;
};

}  // namespace monitor::feed
