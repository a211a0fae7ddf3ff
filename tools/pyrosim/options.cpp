/*
 * Turns the simulator's command line into Options or an error text, and supplies the help and
 * version texts. ParseOptions walks argv once, splitting "--name=value" forms, and hands each
 * value to ParseNonNegative or ParseUnsigned; the first bad or unknown option ends the walk with
 * its error set. The rules that tie two options together are checked only after every argument has
 * been read. Defaults come from Options, where a negative duration means not set.
 */
#include "tools/pyrosim/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace pyrosim {
namespace {

// from_chars must use up the whole text, and the value must be finite and not negative: "0.25"
// gives 0.25, while "2s", "-1", "nan" and "inf" fail and leave out unchanged.
bool ParseNonNegative(std::string_view text, double& out) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0) {
    return false;
  }
  out = value;
  return true;
}

// A "0x" or "0X" prefix switches to base 16 only when something follows it, so a bare "0x" is read
// in base 10 and fails at the 'x'. With max 0xFFFF, "0xFFFF" gives 65535, while "65536" and "-1"
// fail.
bool ParseUnsigned(std::string_view text, uint64_t max, uint64_t& out) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // A value too large for uint64_t makes from_chars report an error, so it fails here like one
  // above max.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > max) {
    return false;
  }
  out = value;
  return true;
}

}  // namespace

std::string UsageText() {
  return "Usage: pyrosim [options]\n"
         "Simulates a pyrometer on a pseudo-terminal. Prints the device path as the\n"
         "first line (and a new line for every new device), then sends frames \"#\" and\n"
         "eight hexadecimal digits whose first four are (temperature * 10 + 2732).\n"
         "\n"
         "  --rate N             frames per second (default 10)\n"
         "  --link PATH          keep a symbolic link PATH pointing to the device\n"
         "  --garbage            send stray bytes between frames now and then\n"
         "  --broken             send broken and truncated frames now and then\n"
         "  --pause-every S      every S seconds, stop in the middle of a frame ...\n"
         "  --pause-for S        ... for S seconds (both needed)\n"
         "  --unplug-after S     close the device after S seconds (and remove the link)\n"
         "  --plug-back-after S  S seconds after the unplug, open a new device\n"
         "                       (the link then points to it)\n"
         "  --duration S         end after S seconds (default: run until stopped)\n"
         "  --seed N             seed of the simulated furnace's noise\n"
         "  --constant RAW       send this raw value (0 to 65535, or 0x0 to 0xFFFF)\n"
         "                       instead of the furnace profile\n"
         "  --log FILE           record every frame sent in full: local send time of\n"
         "                       its \"#\" with milliseconds, the raw value, the frame\n"
         "  -h, --help           show this text\n"
         "  -v, --version        show the version\n"
         "Options take their value as --rate 20 or --rate=20.\n"
         "Ends cleanly on SIGTERM or SIGINT.\n";
}

std::string VersionText() { return std::string("pyrosim ") + QUORREL_VERSION + "\n"; }

ParseResult ParseOptions(int argc, const char* const* argv) {
  ParseResult result;
  Options& o = result.options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view value;
    bool inlineValue = false;
    // Only "--" options are split, at the first '=': "--link=a=b" gives the value "a=b", while
    // "-h=x" stays whole and is reported as unknown.
    if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    // A switch given an inline value, such as "--garbage=1", is an error.
    auto flag = [&](bool& target) {
      if (inlineValue) return false;
      target = true;
      return true;
    };
    // Uses the inline value, or takes the next argument and moves i past it; an option that ends
    // the command line without one fails. "--link=" yields an empty value, which --link and --log
    // then refuse.
    auto next = [&]() {
      if (inlineValue) return true;
      if (i + 1 >= argc) return false;
      value = argv[++i];
      return true;
    };
    auto number = [&](double& target) { return next() && ParseNonNegative(value, target); };

    bool ok = false;
    if (arg == "--help" || arg == "-h") {
      ok = flag(o.help);
    } else if (arg == "--version" || arg == "-v") {
      ok = flag(o.version);
    } else if (arg == "--garbage") {
      ok = flag(o.garbage);
    } else if (arg == "--broken") {
      ok = flag(o.broken);
    } else if (arg == "--rate") {
      // The rate must lie above 0 and at most 10000; the simulator's loop divides 1 by it to get
      // its period.
      ok = number(o.rate) && o.rate > 0 && o.rate <= 10000;
    } else if (arg == "--link") {
      ok = next() && !value.empty();
      if (ok) o.link = value;
    } else if (arg == "--log") {
      ok = next() && !value.empty();
      if (ok) o.log = value;
    } else if (arg == "--pause-every") {
      // The pause interval must be above zero, but --pause-for may be zero.
      ok = number(o.pauseEvery) && o.pauseEvery > 0;
    } else if (arg == "--pause-for") {
      ok = number(o.pauseFor);
    } else if (arg == "--unplug-after") {
      ok = number(o.unplugAfter);
    } else if (arg == "--plug-back-after") {
      ok = number(o.plugBackAfter);
    } else if (arg == "--duration") {
      ok = number(o.duration);
    } else if (arg == "--seed") {
      uint64_t seed = 0;
      // The seed accepts the whole 64-bit range, in decimal or with a "0x" prefix.
      ok = next() && ParseUnsigned(value, UINT64_MAX, seed);
      if (ok) o.seed = seed;
    } else if (arg == "--constant") {
      uint64_t raw = 0;
      ok = next() && ParseUnsigned(value, 0xFFFF, raw);
      if (ok) o.constant = static_cast<unsigned>(raw);
    } else {
      result.error = "unknown option: " + std::string(argv[i]);
      return result;
    }
    if (!ok) {
      result.error = "bad or missing value for " + std::string(arg);
      return result;
    }
  }
  // Both pause options or neither: "--pause-every 5" on its own fails here. The options parsed so
  // far stay filled in, so a caller must check error first.
  if ((o.pauseEvery < 0) != (o.pauseFor < 0)) {
    result.error = "--pause-every and --pause-for go together";
  } else if (o.plugBackAfter >= 0 && o.unplugAfter < 0) {
    result.error = "--plug-back-after needs --unplug-after";
  }
  return result;
}

}  // namespace pyrosim
