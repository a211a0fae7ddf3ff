// The soak run's check (scripts/soak.sh), on the folder and the simulator's
// log it leaves: every reading the simulator sent after the session's first
// is in the data files exactly once, in order, up to the last second before
// the monitor was closed. Takes its inputs from the environment:
//   SOAK_LOG (the log folder), SOAK_SENT (pyrosim's --log file),
//   SOAK_START_MS and SOAK_STOP_MS (when the port was opened and when the
//   monitor was told to close, local milliseconds since 1970).
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/faults/monitor_world.h"

namespace testing_support {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

TEST(Soak, EverySentReadingIsSavedOnce) {
  const std::string log = Env("SOAK_LOG");
  const std::string sentLog = Env("SOAK_SENT");
  ASSERT_FALSE(log.empty() || sentLog.empty()) << "SOAK_LOG and SOAK_SENT must be set";
  const int64_t startMs = std::atoll(Env("SOAK_START_MS").c_str());
  const int64_t stopMs = std::atoll(Env("SOAK_STOP_MS").c_str());

  const std::vector<SentFrame> sent = ReadPyrosimLog(sentLog);
  const std::vector<std::string> names = DataFileNames(log);
  ExpectNoEmptyFileAndNoGap(log);
  const std::vector<LoggedReading> logged = LoadWithViewer(log);
  std::printf("data files: %zu, readings saved: %zu, frames sent: %zu\n", names.size(), logged.size(),
              sent.size());
  ExpectEverySentReadingOnce(logged, sent, startMs, stopMs);
}

}  // namespace
}  // namespace testing_support
