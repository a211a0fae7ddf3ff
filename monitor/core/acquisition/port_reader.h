#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "monitor/core/acquisition/reading_buffer.h"
#include "platform/user_prompts.h"

namespace platform {
class SerialPort;
}

namespace monitor {

// Owns the pyrometer's serial port, the re-entrant lock, the stop flag, the
// reader thread and the shared buffer that the thread fills. The user-interface
// thread takes the lock with an unlimited wait; the reader thread only tries
// it and meanwhile keeps its readings in a private buffer. When the line is
// lost (an adapter pulled out), the thread closes it and, without a message,
// opens the same device at the same speed again about once a second, so that
// the session carries on once the adapter is back.
class PortReader {
 public:
  // prompts shows the four set-up failure messages of Open.
  explicit PortReader(platform::UserPrompts& prompts);
  ~PortReader();  // asks a running thread to stop and waits for it
  PortReader(const PortReader&) = delete;
  PortReader& operator=(const PortReader&) = delete;

  // Copies of the settings, taken at Start.
  int m_baudRate = 9600;
  int m_portNumber = 1;
  // The device chosen for the port in the settings; empty for the default.
  std::string m_devicePath;

  // Opens and configures port m_portNumber at m_baudRate; on failure shows the
  // message of the failing step with the device and the system's reason on a
  // second line, leaves the port closed and returns false.
  bool Open();
  // Clears the stop request and starts the reader thread on the open port;
  // false when the system could not start a thread (the port is closed then).
  bool StartThread();
  // Sets the stop request; returns at once.
  void RequestStop();
  // Waits until the reader thread (if any) has ended.
  void WaitForThread();
  // True from StartThread until the reader thread has ended.
  bool ThreadRunning() const;

  // The device Open uses for the copied settings.
  std::string DevicePath() const;
  // True while the reader thread has found the line lost and not yet got it
  // back; any thread may ask.
  bool LineLost() const { return m_lineLost; }

  void Lock();
  void Unlock();
  void ClearShared();

  // The shared buffer: only under Lock() while the thread runs.
  ReadingBuffer& Shared() { return m_shared; }

 private:
  // The reader thread: owns the open port and closes it when it ends.
  void ThreadProc(std::unique_ptr<platform::SerialPort> port);

  platform::UserPrompts& m_prompts;
  std::recursive_mutex m_lock;
  std::atomic<bool> m_stopRequest{false};
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_lineLost{false};
  std::thread m_thread;
  std::unique_ptr<platform::SerialPort> m_port;
  ReadingBuffer m_shared;
};

}  // namespace monitor
