/*
 * Tests pyrosim, both its parts called as functions and the program run as a process. ParseOptions
 * is checked on argv-like arrays, FurnaceProfile on its raw values, its curve and its seeded
 * noise, and FrameText and FrameLog::Line on exact text. The process tests start pyrosim through
 * PyrosimProcess or system() and read its serial device through a symbolic link with the monitor's
 * own FrameDecoder. They check exit codes, when the link comes and goes, and the log of frames
 * sent, with links and logs placed in a TempDir of each test's own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "monitor/core/acquisition/frame_decoder.h"
#include "platform/local_clock.h"
#include "platform/serial_port.h"
#include "tests/support/pyrosim_process.h"
#include "tests/support/temp_dir.h"
#include "tools/pyrosim/frame_log.h"
#include "tools/pyrosim/options.h"
#include "tools/pyrosim/profile.h"

namespace {

using namespace std::chrono_literals;
using pyrosim::FurnaceProfile;
using testing_support::PyrosimProcess;
using testing_support::TempDir;

// ParseOptions reads argc and argv, so the program's name is put first and args holds only the
// options.
pyrosim::ParseResult Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "pyrosim");
  return pyrosim::ParseOptions(static_cast<int>(args.size()), args.data());
}

// One line with every option, the values given separately except --pause-for=0.5, so both forms
// are read.
TEST(PyrosimOptions, GoodCommandLines) {
  const auto all = Parse({"--rate",
                          "2.5",
                          "--link",
                          "/tmp/x",
                          "--garbage",
                          "--broken",
                          "--pause-every",
                          "3",
                          "--pause-for=0.5",
                          "--unplug-after",
                          "4",
                          "--plug-back-after",
                          "1",
                          "--duration",
                          "9",
                          "--seed",
                          "42",
                          "--constant",
                          "0x2D2A",
                          "--log",
                          "f"});
  ASSERT_EQ(all.error, "");
  const pyrosim::Options& o = all.options;
  EXPECT_EQ(o.rate, 2.5);
  EXPECT_EQ(o.link, "/tmp/x");
  EXPECT_TRUE(o.garbage && o.broken && !o.help);
  EXPECT_EQ(o.pauseEvery, 3);
  EXPECT_EQ(o.pauseFor, 0.5);
  EXPECT_EQ(o.unplugAfter, 4);
  EXPECT_EQ(o.plugBackAfter, 1);
  EXPECT_EQ(o.duration, 9);
  EXPECT_EQ(o.seed, 42u);
  // --constant takes hex with a 0x prefix; 0x2D2A is the raw value FurnaceProfile gives for 883 °C
  // below.
  EXPECT_EQ(o.constant, 0x2D2Au);
  EXPECT_EQ(o.log, "f");

  // With no options the rate is 10 and no constant is set.
  const auto none = Parse({});
  ASSERT_EQ(none.error, "");
  EXPECT_EQ(none.options.rate, 10);
  EXPECT_FALSE(none.options.constant.has_value());
  // 65535 is the largest raw value accepted; 65536 and 0x10000 are refused below, as is hex
  // without 0x.
  EXPECT_EQ(Parse({"--constant", "65535"}).options.constant, 65535u);
  EXPECT_TRUE(Parse({"--help"}).options.help);
}

TEST(PyrosimOptions, BadCommandLinesAreRefused) {
  // Refused: a missing, non-positive or non-numeric rate, nan included, a constant outside 0 to
  // 65535 or without its prefix, a seed that is no number, a duration with a unit, pause and
  // plug-back options alone, an empty link, an unknown option, a value on a switch and a
  // positional argument.
  const std::vector<std::vector<const char*>> bad = {{"--rate"},
                                                     {"--rate", "0"},
                                                     {"--rate", "-1"},
                                                     {"--rate", "ten"},
                                                     {"--rate", "nan"},
                                                     {"--constant", "65536"},
                                                     {"--constant", "0x10000"},
                                                     {"--constant", "-1"},
                                                     {"--constant", "2D2A"},
                                                     {"--seed", "x"},
                                                     {"--duration", "1s"},
                                                     {"--pause-every", "1"},
                                                     {"--pause-for", "1"},
                                                     {"--plug-back-after", "1"},
                                                     {"--link"},
                                                     {"--link", ""},
                                                     {"--frobnicate"},
                                                     {"--garbage=1"},
                                                     {"extra"}};
  for (const auto& args : bad) {
    std::string shown;
    for (const char* a : args) shown += std::string(a) + " ";
    EXPECT_NE(Parse(args).error, "") << shown;
  }
}

// The cases fit raw = (celsius + 273.2) × 10 kept within 0 to 65535: 883 gives 11562, which is
// 0x2D2A, 883.54 gives 11567.4 and so 0x2D2F, and anything at or below -273.2 gives 0.
TEST(PyrosimProfile, RawValuesAndCurve) {
  struct {
    double celsius;
    unsigned raw;
  } cases[] = {{0.0, 2732}, {883.0, 0x2D2A}, {883.54, 0x2D2F}, {-273.2, 0},
               {-500, 0},   {6280.3, 65535}, {9999, 65535}};
  for (const auto& c : cases) EXPECT_EQ(FurnaceProfile::ToRaw(c.celsius), c.raw) << c.celsius;

  // The curve stays between the furnace's limits and has no jumps, even where
  // one phase hands over to the next and where a cycle starts again.
  double previous = FurnaceProfile::Curve(0);
  EXPECT_EQ(previous, FurnaceProfile::kLow);
  double highest = previous;
  // Steps of 0.1 s over two whole cycles; a change of 5 °C or more between steps counts as a jump,
  // and the curve may overshoot kHigh by less than 3 °C.
  for (double t = 0.1; t < 2 * FurnaceProfile::kCycle; t += 0.1) {
    const double c = FurnaceProfile::Curve(t);
    ASSERT_GE(c, FurnaceProfile::kLow - 1e-9) << t;
    ASSERT_LE(c, FurnaceProfile::kHigh + 3.0) << t;
    ASSERT_LT(std::abs(c - previous), 5.0) << t;
    previous = c;
    highest = std::max(highest, c);
  }
  // Without this check, a curve stuck at kLow would pass every check above.
  EXPECT_GT(highest, FurnaceProfile::kHigh);  // it does heat up

  // The same seed gives the same run; noise and spikes stay in bounds.
  FurnaceProfile a(5), b(5), c(6);
  bool differs = false;
  for (int i = 0; i < 5000; ++i) {
    const double t = i * 0.1;
    const unsigned ra = a.NextRaw(t);
    ASSERT_EQ(ra, b.NextRaw(t));
    differs = differs || ra != c.NextRaw(t);
    // The raw value is turned back into degrees by the monitor's decoder, so the bounds apply to
    // what the monitor shows: no more than 20 °C below kLow and 300 °C above kHigh.
    const double celsius = monitor::FrameDecoder::Temperature(ra);
    ASSERT_GT(celsius, FurnaceProfile::kLow - 20);
    ASSERT_LT(celsius, FurnaceProfile::kHigh + 300);
  }
  EXPECT_TRUE(differs);
}

TEST(PyrosimFrames, TextAndLogLine) {
  // A frame is # and two four-digit uppercase hex fields, zero-padded; the log line holds the time
  // with milliseconds, the raw value in decimal, 11562 being 0x2D2A, and then the frame.
  EXPECT_EQ(pyrosim::FrameText(0x2D2A, 0x1F), "#2D2A001F");
  EXPECT_EQ(pyrosim::FrameText(0, 0xFFFF), "#0000FFFF");
  EXPECT_EQ(pyrosim::FrameLog::Line(platform::MakeSystemTime(2024, 3, 5, 7, 8, 9, 45), 11562, "#2D2A001F"),
            "2024-03-05 07:08:09.045 11562 #2D2A001F\n");
}

// Reads the device for a while and decodes what comes.
std::vector<Reading> Receive(const std::string& device, std::chrono::milliseconds howLong) {
  platform::SerialPort port;
  // The port must open at 9600 baud with no failing step; a failed open is reported but the loop
  // still runs.
  EXPECT_EQ(port.Open(device, 9600), platform::SerialOpenStep::kNone) << device;
  monitor::FrameDecoder decoder;
  std::vector<Reading> got;
  const auto until = std::chrono::steady_clock::now() + howLong;
  uint8_t byte = 0;
  // Polls without sleeping until the time is up; each byte for which ReadByte returns 1 goes to
  // the decoder, and every reading Feed hands back is kept.
  while (std::chrono::steady_clock::now() < until) {
    if (port.ReadByte(byte) == 1) {
      if (auto r = decoder.Feed(byte, platform::Clock())) got.push_back(*r);
    }
  }
  return got;
}

// system() returns a wait status, so WIFEXITED and WEXITSTATUS take the exit code out of it: 0 for
// help, 64 for a refused rate.
TEST(PyrosimProgram, HelpAndBadOptions) {
  const std::string command = testing_support::PyrosimPath();
  EXPECT_EQ(system((command + " --help >/dev/null").c_str()), 0);
  const int bad = system((command + " --rate 0 2>/dev/null").c_str());
  ASSERT_TRUE(WIFEXITED(bad));
  EXPECT_EQ(WEXITSTATUS(bad), 64);
}

TEST(PyrosimProgram, ConstantFramesThroughTheLinkWhichGoesAtTheEnd) {
  TempDir dir;
  const std::string link = dir.Path("pyrometer");
  // 0x0AAC is 2732, which ToRaw gives for 0 °C, so every reading decoded through the link must be
  // exactly 0.0.
  PyrosimProcess sim({"--rate", "50", "--constant", "0x0AAC", "--link", link, "--duration", "30"});
  // readlink does not end the text with a zero; the buffer starts zeroed and one byte is held back
  // so the text stays terminated.
  char target[256] = {};
  ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
  EXPECT_EQ(std::string(target), sim.Device());

  const std::vector<Reading> got = Receive(link, 1500ms);
  // At 50 frames a second, 1.5 s brings some 75 frames; asking for 10 leaves room for a slow
  // start.
  EXPECT_GE(got.size(), 10u);
  for (const Reading& r : got) ASSERT_EQ(r.temperature, 0.0);

  EXPECT_EQ(sim.Stop(), 0);  // SIGTERM ends it cleanly
  // After Stop the link must be gone; lstat is used so that a link left pointing at a missing
  // device would still be found.
  struct stat st {};
  EXPECT_NE(lstat(link.c_str(), &st), 0) << "the link should be gone";
}

// A --link naming an ordinary file must end the program with exit 1 and leave the file's bytes as
// they were.
TEST(PyrosimProgram, RefusesToReplaceAFileWithItsLink) {
  TempDir dir;
  testing_support::WriteFileBytes(dir.Path("precious"), "data");
  const std::string command =
      testing_support::PyrosimPath() + " --duration 5 --link " + dir.Path("precious") + " >/dev/null 2>&1";
  const int status = system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(testing_support::ReadFileBytes(dir.Path("precious")), "data");
}

TEST(PyrosimProgram, KeepsRunningWhenNobodyReads) {
  TempDir dir;
  // Fast enough to fill the line's buffer within the run.
  PyrosimProcess sim({"--rate", "5000", "--log", dir.Path("sent")});
  // Nobody opens the device during these 3 s, so frames pile up in the line's buffer.
  std::this_thread::sleep_for(3s);
  EXPECT_EQ(sim.Stop(), 0);
  const auto sent = testing_support::ReadPyrosimLog(dir.Path("sent"));
  ASSERT_FALSE(sent.empty());
  // Each logged frame is nine characters: #, four hex digits equal to the raw value logged beside
  // it, and four more.
  for (const auto& f : sent) {
    ASSERT_EQ(f.frame.size(), 9u);
    ASSERT_EQ(f.frame[0], '#');
    ASSERT_EQ(std::stoul(f.frame.substr(1, 4), nullptr, 16), f.raw);
  }
  // Only what went out in full is logged: the unread line holds at most some
  // 64 KiB, far less than 3 s at 5000 frames a second.
  EXPECT_LT(sent.size() * 9, 72000u);
}

TEST(PyrosimProgram, UnplugAndPlugBackBehindTheSameLink) {
  TempDir dir;
  const std::string link = dir.Path("pyrometer");
  // Unplugged after 1.5 s and back 2 s later; the first device is read for a second while it is
  // still there.
  PyrosimProcess sim({"--rate", "20", "--link", link, "--unplug-after", "1.5", "--plug-back-after", "2"});
  const std::string first = sim.Device();
  EXPECT_FALSE(Receive(link, 1000ms).empty());
  // While unplugged the name is gone, as an adapter's is.
  struct stat st {};
  const auto until = std::chrono::steady_clock::now() + 10s;
  // Waits up to 10 s, checking every 10 ms, for the link to disappear.
  while (lstat(link.c_str(), &st) == 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_NE(lstat(link.c_str(), &st), 0) << "the link should go with the device";

  // A new device name is expected as the next line the process prints, within 20000 ms, and the
  // link must now point to it.
  const std::string second = sim.NextLine(20000);
  ASSERT_FALSE(second.empty()) << "no new device after the plug-back";
  char target[256] = {};
  ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
  EXPECT_EQ(std::string(target), second);
  EXPECT_FALSE(Receive(link, 1000ms).empty());
  EXPECT_EQ(sim.Stop(), 0);
}

TEST(PyrosimProgram, EndsAfterItsDuration) {
  PyrosimProcess sim({"--duration", "0.5"});
  // A duration of 0.5 s must end the process by itself with exit 0, well inside the 20000 ms wait.
  EXPECT_EQ(sim.Wait(20000), 0);
}

}  // namespace
