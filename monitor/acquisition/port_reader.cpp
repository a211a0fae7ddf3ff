/*
 * Opens the serial port named by m_portNumber at m_baudRate, showing a message for the step that
 * failed. It then runs a worker thread that decodes bytes into readings and hands them to the
 * shared buffer. Callers guard that buffer with Lock and Unlock, and the thread only ever
 * try-locks it. Stopping takes RequestStop, then WaitForThread.
 */
#include "monitor/acquisition/port_reader.h"

#include <system_error>

#include "monitor/acquisition/frame_decoder.h"
#include "platform/local_clock.h"
#include "platform/serial_port.h"

PortReader::PortReader(platform::UserPrompts& prompts) : prompts_(prompts) {}

// The thread's lambda captures this, so it must be joined before the members go.
PortReader::~PortReader() {
  RequestStop();
  WaitForThread();
}

bool PortReader::Open() {
  auto port = std::make_unique<platform::SerialPort>();
  const platform::SerialOpenStep failed =
      port->Open(platform::SerialDevicePath(m_portNumber), m_baudRate);
  const char* message = nullptr;
  switch (failed) {
    case platform::SerialOpenStep::kNone:
      port_ = std::move(port);
      return true;
    case platform::SerialOpenStep::kOpen: message = "Не удалось открыть порт!"; break;
    case platform::SerialOpenStep::kBuildSettings:
      message = "Error! Can't create DCB structure";
      break;
    case platform::SerialOpenStep::kApplySettings:
      message = "Error! Can't set com port state";
      break;
    case platform::SerialOpenStep::kSetTimeouts: message = "Error! Can't set timeouts"; break;
  }
  prompts_.ShowMessage(message, "", platform::MessageIcon::Error);
  return false;
}

void PortReader::StartThread() {
  // A thread left from an earlier session must end before its object is reused.
  if (thread_.joinable()) {
    RequestStop();
    WaitForThread();
  }
  stopRequest_ = false;
  if (!port_) port_ = std::make_unique<platform::SerialPort>();  // reads nothing
  running_ = true;
  try {
    // The port moves into the lambda, leaving port_ empty; the thread alone owns and closes it.
    thread_ = std::thread([this, port = std::move(port_)]() mutable { ThreadProc(std::move(port)); });
  } catch (const std::system_error&) {
    // No thread: the session runs without readings; the port closes with the lambda.
    running_ = false;
  }
}

void PortReader::RequestStop() { stopRequest_ = true; }

void PortReader::WaitForThread() {
  if (thread_.joinable()) thread_.join();
}

bool PortReader::ThreadRunning() const { return running_; }

void PortReader::Lock() { lock_.lock(); }

void PortReader::Unlock() { lock_.unlock(); }

void PortReader::ClearShared() {
  Lock();
  shared_.Clear();
  Unlock();
}

void PortReader::ThreadProc(std::unique_ptr<platform::SerialPort> port) {
  ReadingBuffer pending;  // readings not yet handed over
  FrameDecoder decoder;
  for (;;) {
    // The thread never waits on the lock: while the other side holds it, readings pile up in
    // pending and go over on a later pass.
    if (pending.Size() > 0 && lock_.try_lock()) {
      // Age Size()-1 is the oldest, so pushing from there keeps shared_ in arrival order with the
      // newest at age 0.
      for (int32_t age = pending.Size() - 1; age >= 0; --age) shared_.PushBack(*pending.At(age));
      lock_.unlock();
      pending.Clear();
    }
    if (stopRequest_) break;

    uint8_t byte = 0;
    // No byte came; the loop goes back to the hand-over and the stop check.
    if (port->ReadByte(byte) == 0) continue;
    if (const std::optional<Reading> reading = decoder.Feed(byte, platform::Clock().Now())) {
      pending.PushBack(*reading);
    }
  }
  port->Close();
  // Cleared only after the port is closed.
  running_ = false;
}
