#pragma once
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "logformat/reading.h"

namespace testing_support {

// Where the built pyrosim program is.
std::string PyrosimPath();

// The pyrosim program, run for the length of a test: starts it with the
// given arguments and waits for the device path it prints first.
class PyrosimProcess {
 public:
  explicit PyrosimProcess(const std::vector<std::string>& args);
  ~PyrosimProcess();  // stops it if still running
  PyrosimProcess(const PyrosimProcess&) = delete;
  PyrosimProcess& operator=(const PyrosimProcess&) = delete;

  const std::string& Device() const { return device_; }
  // The next line it prints (a new device after a plug-back); empty on time-out.
  std::string NextLine(int timeoutMs);
  // Sends SIGTERM and waits; returns the exit status (-1 if it did not exit normally).
  int Stop();
  // Waits for it to end on its own (--duration); -1 on time-out or abnormal end.
  int Wait(int timeoutMs);

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string pending_;
  std::string device_;
};

// One line of pyrosim's --log file.
struct SentFrame {
  std::string time;  // "YYYY-MM-DD HH:MM:SS.mmm"
  unsigned raw = 0;
  std::string frame;
};
std::vector<SentFrame> ReadPyrosimLog(const std::string& path);

// The temperature a frame's raw value stands for, worked out here apart from
// the monitor's decoder so that the tests check it.
inline double TemperatureOfRaw(unsigned raw) { return (static_cast<int>(raw) - 2732) * 0.1; }

// Milliseconds since 1970 of a local time: a frame's send time, a reading's
// stamp; nothing when the time is not valid.
std::optional<int64_t> SentMilliseconds(const SentFrame& frame);
std::optional<int64_t> LocalMilliseconds(const platform::SystemTime& time);

// Checks that the readings are one unbroken run of the frames pyrosim sent:
// same temperatures in the same order, nothing missing or doubled, each
// stamped at or up to maxLagMs after its "#" was sent. Returns an empty text
// when they are, else what is wrong; first receives the run's index in sent.
// Note that closing pyrosim's end discards what the reader has not read yet:
// stop the reader first, then pyrosim, then read its log.
std::string MatchRunOfLog(const std::vector<Reading>& got, const std::vector<SentFrame>& sent, int maxLagMs,
                          size_t* first = nullptr);

}  // namespace testing_support
