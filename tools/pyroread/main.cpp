// pyroread: opens the pyrometer's port through the monitor's own reader and
// prints every reading as it arrives, until Ctrl+C.
//   pyroread [--port N] [--baud N]   (defaults: port 1, 9600 baud)
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "monitor/core/acquisition/port_reader.h"
#include "platform/c_numbers.h"

namespace {

// Only the signal handler sets this, and the main loop polls it; a volatile sig_atomic_t is the
// type a handler may write.
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

// Sends the reader's messages to stderr; AskYesNo always answers no, so a question from the reader
// is declined at once rather than waiting on a user.
class ConsolePrompts final : public platform::UserPrompts {
 public:
  void ShowMessage(const std::string& text, const std::string&, platform::MessageIcon) override {
    std::fprintf(stderr, "pyroread: %s\n", text.c_str());
  }
  bool AskYesNo(const std::string& text, const std::string&, platform::MessageIcon) override {
    std::fprintf(stderr, "pyroread: %s\n", text.c_str());
    return false;
  }
};

// On success i is left on the value it used: with argv {"pyroread", "--port", "3"} and i = 1, i
// becomes 2 and out becomes 3. A missing or unscannable value returns false and leaves out
// unchanged.
bool NumberArgument(int argc, char** argv, int& i, int& out) {
  if (i + 1 >= argc) return false;
  const std::optional<int> value = platform::ScanInt(argv[++i]);
  if (!value) return false;
  out = *value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ConsolePrompts prompts;
  monitor::PortReader reader(prompts);
  for (int i = 1; i < argc; ++i) {
    // The strcmp must match before NumberArgument runs, so each value goes straight into the
    // reader's own port or baud field; any other argument, or a bad value, ends in the usage text
    // and exit code 2.
    const bool ok =
        (std::strcmp(argv[i], "--port") == 0 && NumberArgument(argc, argv, i, reader.m_portNumber)) ||
        (std::strcmp(argv[i], "--baud") == 0 && NumberArgument(argc, argv, i, reader.m_baudRate));
    if (!ok) {
      std::fprintf(stderr,
                   "usage: pyroread [--port N] [--baud N]\n"
                   "Port N is $QUORREL_COM<N> when set, else /dev/ttyS<N-1>.\n");
      return 2;
    }
  }
  // SIGINT and SIGTERM only set gStop, so the loop ends cleanly after its current sleep.
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  if (!reader.Open()) return 1;
  reader.StartThread();
  // Every 200 ms the loop takes the reader's lock and prints whatever readings have gathered since
  // the last pass.
  while (!gStop) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    reader.Lock();
    monitor::ReadingBuffer& shared = reader.Shared();
    // The signed counter runs from Size() - 1 down to 0, so an empty buffer prints nothing.
    for (int32_t age = shared.Size() - 1; age >= 0; --age) {
      const Reading& r = *shared.At(age);
      std::printf("%04u-%02u-%02u %02u:%02u:%02u.%03u  %s\n", r.time.wYear, r.time.wMonth, r.time.wDay,
                  r.time.wHour, r.time.wMinute, r.time.wSecond, r.time.wMilliseconds,
                  platform::FormatC("%f", r.temperature).c_str());
    }
    // Cleared while still locked, so the next pass prints only readings added after this one and
    // none arriving between the print and the clear can be lost.
    shared.Clear();
    reader.Unlock();
    std::fflush(stdout);
  }
  // The stop request comes before the wait, so the wait ends.
  reader.RequestStop();
  reader.WaitForThread();
  return 0;
}
