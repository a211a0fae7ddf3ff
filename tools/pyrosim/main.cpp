// pyrosim: a simulated pyrometer. See UsageText() for what it does.
#include <csignal>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>

#include "platform/local_clock.h"
#include "tools/pyrosim/frame_log.h"
#include "tools/pyrosim/options.h"
#include "tools/pyrosim/profile.h"
#include "tools/pyrosim/pty.h"

namespace {

volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) { gStop = 1; }

void InstallHandlers() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a sleep ends at once on a signal
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

double Monotonic() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Sleeps until the monotonic time reaches deadline; false when told to stop first.
bool SleepUntil(double deadline) {
  for (;;) {
    if (gStop) return false;
    const double left = deadline - Monotonic();
    if (left <= 0) return true;
    const double step = left < 0.2 ? left : 0.2;
    timespec ts{static_cast<time_t>(step), static_cast<long>((step - static_cast<time_t>(step)) * 1e9)};
    nanosleep(&ts, nullptr);
  }
}

// Stray bytes between frames. The first is never a hexadecimal digit, so a
// frame cut short before them cannot be completed by them.
std::string Garbage(std::mt19937_64& random) {
  static const char kStarts[] = "\r\n xZ?\x7f";
  static const char kAny[] = "\r\n xZ?0123456789ABCDEFabcdef\xff";
  std::string out(1, kStarts[random() % (sizeof kStarts - 1)]);
  const int more = static_cast<int>(random() % 6);
  for (int i = 0; i < more; ++i) out += kAny[random() % (sizeof kAny - 1)];
  return out;
}

// A frame that must not decode: cut short, or spoilt by a byte that is no
// digit. Whatever follows it starts with "#" or a non-digit.
std::string BrokenFrame(std::mt19937_64& random, const std::string& frame) {
  const size_t cut = 1 + random() % 8;  // keeps "#" and 0 to 7 digits
  if (random() % 2 == 0) return frame.substr(0, cut);
  static const char kSpoilers[] = " xZ\r\n-.";
  return frame.substr(0, cut) + kSpoilers[random() % (sizeof kSpoilers - 1)] + frame.substr(cut);
}

struct Device {
  pyrosim::PseudoTerminal pty;
  std::string link;

  bool Plug() {
    std::string error;
    if (!pty.Open(error) || (!link.empty() && !pyrosim::PointLink(link, pty.SlavePath(), error))) {
      std::fprintf(stderr, "pyrosim: %s\n", error.c_str());
      return false;
    }
    std::printf("%s\n", pty.SlavePath().c_str());
    std::fflush(stdout);
    return true;
  }
  // The link goes first, as a device's name vanishes with an unplugged
  // adapter: a reader trying it again must not find the freed terminal,
  // which the next pseudo-terminal opened on this machine may get.
  void Unplug() {
    if (!link.empty()) pyrosim::RemoveLinkTo(link, pty.SlavePath());
    pty.Close();
  }
  ~Device() {
    if (!link.empty() && !pty.SlavePath().empty()) pyrosim::RemoveLinkTo(link, pty.SlavePath());
  }
};

}  // namespace

int main(int argc, char** argv) {
  const pyrosim::ParseResult parsed = pyrosim::ParseOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "pyrosim: %s\n%s", parsed.error.c_str(), pyrosim::UsageText().c_str());
    return pyrosim::kExitUsage;
  }
  const pyrosim::Options& o = parsed.options;
  if (o.help) {
    std::fputs(pyrosim::UsageText().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::fputs(pyrosim::VersionText().c_str(), stdout);
    return 0;
  }
  InstallHandlers();

  std::string error;
  pyrosim::FrameLog log;
  if (!log.Open(o.log, error)) {
    std::fprintf(stderr, "pyrosim: %s\n", error.c_str());
    return 1;
  }
  Device device;
  device.link = o.link;
  if (!device.Plug()) return 1;

  const uint64_t seed = o.seed ? *o.seed : std::random_device{}();
  std::mt19937_64 random(seed);
  pyrosim::FurnaceProfile furnace(seed);
  const platform::SystemLocalClock clock;

  const double period = 1.0 / o.rate;
  const double start = Monotonic();
  double nextFrame = start;
  double nextPause = o.pauseEvery > 0 ? start + o.pauseEvery : -1;
  double unpluggedAt = -1;
  bool pluggedBack = false;

  while (!gStop) {
    const double now = Monotonic();
    const double elapsed = now - start;
    if (o.duration >= 0 && elapsed >= o.duration) break;
    if (o.unplugAfter >= 0 && unpluggedAt < 0 && elapsed >= o.unplugAfter) {
      device.Unplug();
      unpluggedAt = now;
    }
    if (unpluggedAt >= 0 && !pluggedBack && o.plugBackAfter >= 0 && now >= unpluggedAt + o.plugBackAfter) {
      if (!device.Plug()) return 1;
      pluggedBack = true;
      nextFrame = now;
    }
    if (!device.pty.IsOpen()) {
      SleepUntil(now + 0.05);
      continue;
    }
    if (!SleepUntil(nextFrame)) break;

    const double t = Monotonic() - start;
    const unsigned raw = o.constant ? *o.constant : furnace.NextRaw(t);
    const std::string frame = pyrosim::FrameText(raw, static_cast<unsigned>(random() & 0xFFFF));
    const int waitMs = static_cast<int>(period * 1000) < 200 ? static_cast<int>(period * 1000) + 1 : 200;

    if (o.garbage && random() % 5 == 0) device.pty.WriteAll(Garbage(random), waitMs);
    if (o.broken && random() % 10 == 0) {
      device.pty.WriteAll(BrokenFrame(random, frame), waitMs);
      if (random() % 2 == 0) device.pty.WriteAll(Garbage(random), waitMs);
    }

    const platform::SystemTime sent = clock.Now();
    bool whole;
    if (nextPause >= 0 && Monotonic() >= nextPause) {
      // The silence falls inside a frame: the reader must keep what it has.
      whole = device.pty.WriteAll(std::string_view(frame).substr(0, 5), waitMs);
      if (!SleepUntil(Monotonic() + o.pauseFor)) break;
      whole = whole && device.pty.WriteAll(std::string_view(frame).substr(5), waitMs);
      nextPause = Monotonic() + o.pauseEvery;
    } else {
      whole = device.pty.WriteAll(frame, waitMs);
    }
    if (whole) log.Record(sent, raw, frame);

    nextFrame += period;
    // After a pause or a stall, go on from now rather than catch up in a burst.
    if (nextFrame < Monotonic() - period) nextFrame = Monotonic();
  }
  return 0;
}
