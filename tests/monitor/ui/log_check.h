#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "logformat/logformat.h"
#include "platform/c_numbers.h"
#include "platform/calendar_time.h"
#include "platform/local_clock.h"
#include "tests/support/pyrosim_process.h"
#include "tests/support/sent_frames.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

inline int64_t NowMs() { return *LocalMilliseconds(platform::Clock().Now()); }

// Reads data files of a log folder in the given order, checking each line's form.
inline std::vector<LoggedReading> ReadDataFiles(const std::string& folder,
                                                const std::vector<std::string>& names) {
  std::vector<LoggedReading> out;
  for (const std::string& name : names) {
    const std::string bytes = ReadFileBytes(folder + "/" + name);
    if (bytes.empty()) continue;
    EXPECT_TRUE(bytes.ends_with("\r\n")) << name;
    size_t pos = 0;
    int64_t startMs = 0;
    bool header = true;
    while (pos < bytes.size()) {
      const size_t end = bytes.find("\r\n", pos);
      if (end == std::string::npos) {
        ADD_FAILURE() << name << ": line without CR LF";
        break;
      }
      const std::string line = bytes.substr(pos, end - pos);
      pos = end + 2;
      if (header) {
        int d, mo, y, h, mi, s;
        char tail;
        EXPECT_EQ(std::sscanf(line.c_str(), "%d.%d.%d %d:%d:%d%c", &d, &mo, &y, &h, &mi, &s, &tail), 6)
            << name << ": " << line;
        startMs = platform::ToCalendarTime(platform::MakeSystemTime(y, mo, d, h, mi, s)) * 1000;
        header = false;
        continue;
      }
      const size_t space = line.find(' ');
      EXPECT_NE(space, std::string::npos) << name << ": " << line;
      const double offset = platform::Atof(line.substr(0, space));
      out.push_back({startMs + std::llround(offset * 1000), line.substr(space + 1)});
    }
  }
  return out;
}

// Checks that the files hold, in order and each exactly once, the readings
// pyrosim sent from the session's second frame on, up to the end of the files,
// and that every frame sent more than a second before stopMs is among them.
// The time stamp each file gives back lies just after the frame was sent.
inline void ExpectEverySentReadingOnce(const std::vector<LoggedReading>& logged,
                                       const std::vector<SentFrame>& sent, int64_t startMs,
                                       int64_t stopMs) {
  ASSERT_FALSE(logged.empty());
  const std::optional<std::vector<LoggedReading>> sentReadings = SentReadings(sent);
  ASSERT_TRUE(sentReadings) << "a send time in pyrosim's log does not read";
  const std::vector<LoggedReading>& frames = *sentReadings;
  const size_t first = LongestRun(logged, frames, startMs).first;
  ASSERT_LT(first, frames.size()) << "the first saved reading was never sent";
  size_t sentBefore = 0;  // frames of the session before the first saved reading
  for (size_t k = 0; k < first; ++k) sentBefore += frames[k].ms >= startMs ? 1 : 0;
  EXPECT_GE(sentBefore, 1u) << "the session's first reading is never saved";
  EXPECT_LE(sentBefore, 3u) << "readings lost at the start of the session";

  size_t k = first;
  for (size_t i = 0; i < logged.size(); ++i, ++k) {
    ASSERT_LT(k, frames.size()) << "more readings saved than sent";
    ASSERT_TRUE(SavedFrom(logged[i], frames[k]))
        << "reading " << i << " (" << logged[i].ms << ", " << logged[i].temperature
        << ") is not frame " << k << " (" << frames[k].ms << ", " << frames[k].temperature << ")";
  }
  for (; k < frames.size(); ++k) {
    EXPECT_GT(frames[k].ms, stopMs - 1000) << "frame " << k << " sent well before Stop is missing";
  }
}

}  // namespace testing_support
