#include "monitor/core/acquisition/port_reader.h"

#include <pthread.h>

#include <chrono>
#include <system_error>
#include <utility>
#include <vector>

#include "monitor/core/acquisition/frame_decoder.h"
#include "monitor/core/acquisition/read_time.h"
#include "monitor/resources/resource_ids.h"
#include "platform/local_clock.h"
#include "platform/serial_port.h"
#include "platform/session_record.h"
#include "platform/text_translation.h"

namespace monitor {

namespace {

// Bytes taken per read, and the pause after a read that gave some: a burst
// of frames then costs one wake-up, not one per byte or per frame, while a
// frame still waits well under 10 ms on its way to the shared buffer.
constexpr size_t kReadSize = 256;
constexpr std::chrono::milliseconds kPauseBetweenReads{4};

// How often a lost line is tried again.
constexpr std::chrono::seconds kReopenInterval{1};

// Looks after a line that a read found lost: closes it at once, so that an
// adapter plugged back in can come back under the same device name, then
// tries to open it again about once a second, silently, at the same speed.
class LineRecovery {
 public:
  LineRecovery(platform::SerialPort& port, std::atomic<bool>& lost) : port_(port), lost_(lost) {}

  // Called after a read that gave no byte; true when the line has just been
  // opened again.
  bool AfterEmptyRead() {
    const auto now = std::chrono::steady_clock::now();
    if (port_.IsOpen()) {
      if (!port_.LineLost()) return false;
      platform::RecordEvent(kProgramName, "serial device lost: " + port_.Device());
      lost_ = true;
      port_.Close();
      nextAttempt_ = now + kReopenInterval;
      return false;
    }
    if (now < nextAttempt_) return false;
    nextAttempt_ = now + kReopenInterval;
    if (port_.Reopen() != platform::SerialOpenStep::kNone) return false;
    platform::RecordEvent(kProgramName, "serial device back: " + port_.Device());
    lost_ = false;
    return true;
  }

 private:
  platform::SerialPort& port_;
  std::atomic<bool>& lost_;
  std::chrono::steady_clock::time_point nextAttempt_{};
};

}  // namespace

PortReader::PortReader(platform::UserPrompts& prompts) : m_prompts(prompts) {}

PortReader::~PortReader() {
  RequestStop();
  WaitForThread();
}

std::string PortReader::DevicePath() const { return platform::SerialDevicePath(m_portNumber, m_devicePath); }

bool PortReader::Open() {
  auto port = std::make_unique<platform::SerialPort>();
  const std::string device = DevicePath();
  const platform::SerialOpenStep failed = port->Open(device, m_baudRate);
  std::string message;
  switch (failed) {
    case platform::SerialOpenStep::kNone:
      m_port = std::move(port);
      return true;
    case platform::SerialOpenStep::kOpen:
      message = platform::Translate("monitor::PortReader", "Не удалось открыть порт!");
      break;
    case platform::SerialOpenStep::kBuildSettings:
      message = "Error! Can't create DCB structure";
      break;
    case platform::SerialOpenStep::kApplySettings:
      message = "Error! Can't set com port state";
      break;
    case platform::SerialOpenStep::kSetTimeouts:
      message = "Error! Can't set timeouts";
      break;
  }
  m_prompts.ShowMessage(message + "\n" + platform::SerialOpenReason(device, port->LastError()), "",
                        platform::MessageIcon::Error);
  return false;
}

bool PortReader::StartThread() {
  // A thread left from an earlier session must end before its object is reused.
  if (m_thread.joinable()) {
    RequestStop();
    WaitForThread();
  }
  m_stopRequest = false;
  m_lineLost = false;
  if (!m_port) m_port = std::make_unique<platform::SerialPort>();  // reads nothing
  m_running = true;
  try {
    m_thread = std::thread([this, port = std::move(m_port)]() mutable { ThreadProc(std::move(port)); });
  } catch (const std::system_error&) {
    // No thread: the port closes with the lambda.
    m_running = false;
    return false;
  }
  return true;
}

void PortReader::RequestStop() { m_stopRequest = true; }

void PortReader::WaitForThread() {
  if (m_thread.joinable()) m_thread.join();
}

bool PortReader::ThreadRunning() const { return m_running; }

void PortReader::Lock() { m_lock.lock(); }

void PortReader::Unlock() { m_lock.unlock(); }

void PortReader::ClearShared() {
  Lock();
  m_shared.Clear();
  Unlock();
}

void PortReader::ThreadProc(std::unique_ptr<platform::SerialPort> port) {
  // Named for tools that list a process's threads (top -H, /proc/<pid>/task).
  pthread_setname_np(pthread_self(), "port reader");
  // Readings not yet handed over, oldest first; its memory is kept between
  // handovers, so a reading costs no allocation here.
  std::vector<std::pair<Reading, platform::CalendarTime>> pending;
  FrameDecoder decoder;
  LineRecovery recovery(*port, m_lineLost);
  bool paused = true;  // false after a read that gave bytes
  for (;;) {
    if (!pending.empty() && m_lock.try_lock()) {
      for (const auto& [r, seconds] : pending) m_shared.PushBack(r, seconds);
      m_lock.unlock();
      pending.clear();
    }
    if (m_stopRequest) break;
    // The pause comes after the handover, so that it delays no reading.
    if (!paused) {
      std::this_thread::sleep_for(kPauseBetweenReads);
      paused = true;
      continue;
    }

    uint8_t bytes[kReadSize];
    const int n = port->Read(bytes, sizeof bytes);
    if (n <= 0) {
      // A frame cut short by the loss must not be completed by the bytes of
      // the line that comes back.
      if (recovery.AfterEmptyRead()) decoder = FrameDecoder{};
      continue;
    }
    // One look at the clock per read, not per frame.
    const ReadReturnClock returned(platform::Clock().NowInstant());
    for (int i = 0; i < n; ++i) {
      if (const std::optional<Reading> reading = decoder.Feed(bytes[i], returned)) {
        pending.emplace_back(*reading, decoder.StampSeconds());
      }
    }
    paused = false;
  }
  port->Close();
  m_running = false;
}

}  // namespace monitor
