#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace pyrosim {

// Command line of the simulator. Durations are in seconds; a negative one is "not set".
struct Options {
  double rate = 10.0;  // frames per second
  std::string link;    // symlink to the device, made and kept up to date
  bool garbage = false;
  bool broken = false;
  double pauseEvery = -1;
  double pauseFor = -1;
  double unplugAfter = -1;
  double plugBackAfter = -1;
  double duration = -1;
  std::optional<uint64_t> seed;
  std::optional<unsigned> constant;  // fixed raw value
  std::string log;
  bool help = false;
  bool version = false;
};

// Exit code of a bad command line (BSD sysexits EX_USAGE), as in the other programs.
inline constexpr int kExitUsage = 64;

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was good
};

ParseResult ParseOptions(int argc, const char* const* argv);

std::string UsageText();

// The --version line.
std::string VersionText();

}  // namespace pyrosim
