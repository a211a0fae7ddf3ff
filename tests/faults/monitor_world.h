#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logformat/logformat.h"
#include "tests/faults/child_process.h"
#include "tests/monitor/ui/log_check.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/sent_frames.h"
#include "tests/support/temp_dir.h"
#include "viewer/core/data/log_loader.h"

namespace testing_support {

// Matches the pattern, where '9' stands for one or more digits and every
// other character for itself.
inline bool MatchesDigitsPattern(std::string_view text, std::string_view pattern) {
  size_t i = 0;
  for (char p : pattern) {
    if (p == '9') {
      const size_t start = i;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
      if (i == start) return false;
    } else if (i >= text.size() || text[i++] != p) {
      return false;
    }
  }
  return i == text.size();
}

// A number as the monitor writes it: -?digits[.digits][e(+|-)digits].
inline bool IsWrittenNumber(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  std::string_view mantissa = text.substr(0, text.find('e'));
  const std::string_view exponent = mantissa.size() < text.size() ? text.substr(mantissa.size() + 1) : "";
  if (mantissa.size() < text.size() && !(exponent.size() > 1 && (exponent[0] == '+' || exponent[0] == '-') &&
                                         MatchesDigitsPattern(exponent.substr(1), "9"))) {
    return false;
  }
  return MatchesDigitsPattern(mantissa, "9") || MatchesDigitsPattern(mantissa, "9.9");
}

inline bool IsReadingLine(std::string_view line) {
  const size_t space = line.find(' ');
  return space != std::string_view::npos && IsWrittenNumber(line.substr(0, space)) &&
         IsWrittenNumber(line.substr(space + 1));
}

// Checks that every numbered file of the folder is made of whole lines in
// the monitor's format (a header, then "offset temperature" lines), that only
// the last may be empty (a process killed between creating it and writing
// it), and returns the readings as the viewer loads them.
inline std::vector<LoggedReading> ExpectWholeLinesThatLoad(const std::string& folder) {
  const std::vector<std::string> names = DataFileNames(folder);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const std::string bytes = ReadFileBytes(folder + "/" + name);
    EXPECT_TRUE(!bytes.empty() || i + 1 == names.size()) << name << " is empty";
    EXPECT_TRUE(bytes.empty() || bytes.ends_with("\r\n")) << name << " ends inside a line";
    size_t pos = 0;
    for (bool first = true; pos < bytes.size(); first = false) {
      size_t end = bytes.find("\r\n", pos);
      if (end == std::string::npos) end = bytes.size();
      const std::string line = bytes.substr(pos, end - pos);
      EXPECT_TRUE(first ? MatchesDigitsPattern(line, "9.9.9 9:9:9") : IsReadingLine(line))
          << name << ": \"" << line << "\"";
      pos = end + 2;
    }
  }
  return LoadWithViewer(folder);
}

// Checks that the readings are one unbroken run of the frames pyrosim sent,
// each once and in order, and returns the index of the first in sent. The
// noisy temperatures repeat, so the run starts at the frame from which the
// most readings match.
inline size_t ExpectRunOfSentFrames(const std::vector<LoggedReading>& logged,
                                    const std::vector<SentFrame>& sent) {
  const std::optional<std::vector<LoggedReading>> sentReadings = SentReadings(sent);
  if (!sentReadings) {
    ADD_FAILURE() << "a send time in pyrosim's log does not read";
    return 0;
  }
  const std::vector<LoggedReading>& frames = *sentReadings;
  if (logged.empty()) return 0;
  const auto [first, longest] = LongestRun(logged, frames);
  EXPECT_LT(first, frames.size()) << "the first saved reading was never sent";
  if (first < frames.size() && longest < logged.size()) {
    const size_t i = longest;
    std::string around;
    for (size_t k = i > 3 ? i - 3 : 0; k < i + 3 && k < logged.size(); ++k) {
      around += "\n  reading " + std::to_string(k) + ": " + std::to_string(logged[k].ms) + " " +
                logged[k].temperature;
    }
    for (size_t k = first + (i > 3 ? i - 3 : 0); k < first + i + 3 && k < frames.size(); ++k) {
      around += "\n  frame " + std::to_string(k) + ": " + std::to_string(frames[k].ms) + " " +
                frames[k].temperature;
    }
    ADD_FAILURE() << "reading " << i << " is not frame " << first + i << around;
  }
  return first;
}

// A monitor started in a child process: its registry file, start folder and
// log folder under root, with COM1 on device and a one-second save interval.
struct MonitorWorld {
  explicit MonitorWorld(const std::string& root) : root(root) {
    std::filesystem::create_directories(root + "/config/Quorrel");
    std::filesystem::create_directories(root + "/start");
    std::filesystem::create_directories(Log());
    std::filesystem::create_directory(root + "/runtime");
    std::filesystem::permissions(root + "/runtime", std::filesystem::perms::owner_all);
    WriteFileBytes(root + "/config/Quorrel/Quorrel.reg",
                   "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Quorrel]\n"
                   "\"BaudRate\"=dword:00002580\n\"PortNumber\"=dword:00000001\n"
                   "\"TimeBetweenSaving\"=dword:00000001\n\"SavingPath\"=\"" +
                       Log() + "\"\n\n");
  }
  std::string Log() const { return root + "/log"; }
  std::vector<std::pair<std::string, std::string>> Environment(const std::string& device) const {
    return {{"XDG_CONFIG_HOME", root + "/config"},
            {"XDG_RUNTIME_DIR", root + "/runtime"},
            {"HOME", root},
            {"QUORREL_COM1", device},
            {"QT_QPA_PLATFORM", "offscreen"}};
  }
  // The program with Start pressed at once.
  // prefix: a command that runs it (as another user); ignored: signals it starts with ignored.
  std::unique_ptr<ChildProcess> Run(const std::string& device, std::vector<std::string> prefix = {},
                                    const std::vector<int>& ignored = {}) const {
    prefix.push_back(QUORREL_AUTOSTART_PATH);
    return std::make_unique<ChildProcess>(prefix, root + "/start", Environment(device), root + "/output",
                                          ignored);
  }

  std::string root;
};

}  // namespace testing_support
