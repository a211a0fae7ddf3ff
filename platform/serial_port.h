#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/unique_fd.h"

namespace platform {

// The device behind port number N: $QUORREL_COM<N> when set and not empty,
// otherwise the device chosen for it in the settings when not empty,
// otherwise /dev/ttyS<N-1>.
std::string SerialDevicePath(int portNumber, const std::string& chosen = {});

// The second line of an open failure: the device and the system's reason,
// with a hint where the user can do something about it (no right to the
// device, the device in use).
std::string SerialOpenReason(const std::string& device, int error);

// The speeds Open takes, in bits per second: those with a Bnnn constant
// and any other from 50 to 4000000 (7200, 14400).
inline constexpr int kMinLineSpeed = 50;
inline constexpr int kMaxLineSpeed = 4000000;
bool IsLineSpeed(int baudRate);

// Why Open failed, in the order of its steps.
enum class SerialOpenStep {
  kNone,           // opened
  kOpen,           // the device could not be opened for exclusive use
  kBuildSettings,  // not a terminal, or a speed outside the range above
  kApplySettings,  // the terminal refused the line settings
  kSetTimeouts,    // the terminal refused the read time-out
};

// A receive-only serial line: raw 8N1 at a given speed, no flow control,
// exclusive use, one-byte reads that give up after 500 ms of silence.
class SerialPort {
 public:
  SerialPort() = default;
  ~SerialPort();  // closes
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens and configures the device; on failure the port stays closed and
  // the failing step is returned. Input received before is discarded.
  SerialOpenStep Open(const std::string& device, int baudRate);
  // Opens the device of the last Open again at the same speed, for a line
  // that was lost; kOpen when Open was never called.
  SerialOpenStep Reopen();
  void Close();
  bool IsOpen() const { return fd_.Valid(); }

  // Reads at most one byte; returns 1 or 0. A silent line returns 0 after
  // about 500 ms. A failing or hung-up line also returns 0, after a short
  // pause, so that a caller polling in a loop does not spin.
  int ReadByte(uint8_t& byte);
  // Reads what has arrived, up to `capacity` bytes, waiting as ReadByte does
  // while nothing has; returns the count, 0 as ReadByte returns 0.
  int Read(uint8_t* buffer, size_t capacity);

  // The system's error code of the last failed Open; 0 after a good one.
  int LastError() const { return error_; }
  // The device of the last Open.
  const std::string& Device() const { return device_; }

  // True once a read found the line failed or hung up (the device has gone:
  // it will give nothing more); cleared by the next Open.
  bool LineLost() const { return lost_; }

 private:
  UniqueFd fd_;
  bool lost_ = false;
  int error_ = 0;
  std::string device_;
  int baudRate_ = 0;
};

}  // namespace platform
