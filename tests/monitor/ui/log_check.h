#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "logformat/logformat.h"
#include "platform/local_clock.h"
#include "tests/support/pyrosim_process.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/sent_frames.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/data/doc_readings.h"
#include "viewer/core/data/log_loader.h"

namespace testing_support {

inline int64_t NowMs() { return *LocalMilliseconds(platform::Clock().Now()); }

// The numbered data files of a log folder, in order; a missing number ends them.
inline std::vector<std::string> DataFileNames(const std::string& folder) {
  std::vector<std::string> names;
  for (int n = 0; n <= logformat::kMaxNumberedFile; ++n) {
    const std::string name = logformat::DataFileName(n);
    if (!std::filesystem::exists(std::filesystem::symlink_status(folder + "/" + name))) break;
    names.push_back(name);
  }
  return names;
}

// A recording holds no empty data file and no numbered file after a missing number.
inline void ExpectNoEmptyFileAndNoGap(const std::string& folder) {
  const std::vector<std::string> names = DataFileNames(folder);
  for (const std::string& name : names) {
    EXPECT_FALSE(ReadFileBytes(folder + "/" + name).empty()) << name << " is empty";
  }
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename();
    if (name.size() != 4 || name.find_first_not_of("0123456789") != std::string::npos) continue;
    EXPECT_LT(std::stoi(name), static_cast<int>(names.size())) << name << " lies beyond a gap";
  }
}

// A reading as the viewer gives it back: its local time in milliseconds and
// its temperature as a data file writes it.
inline LoggedReading AsLogged(const Reading& r) {
  const std::optional<int64_t> ms = LocalMilliseconds(r.time);
  EXPECT_TRUE(ms) << "a loaded time does not read";
  return {ms.value_or(0), logformat::FormatG6(r.temperature)};
}

// The log folder read by the viewer's own loader, which must get to the end
// of it without a message.
inline std::vector<LoggedReading> LoadWithViewer(const std::string& folder) {
  CurrentDirGuard cwd;
  const std::filesystem::path path = std::filesystem::absolute(folder);
  EXPECT_EQ(::chdir(path.parent_path().c_str()), 0);
  CSolvantaDoc doc;
  ScriptedPrompts prompts;
  const viewer::LoadResult result = viewer::LoadLogFolder(path.filename(), doc, prompts);
  EXPECT_EQ(result.outcome, viewer::LoadResult::Outcome::Complete);
  EXPECT_TRUE(prompts.All().empty()) << prompts.All().front().text;
  std::vector<LoggedReading> out;
  for (const Reading& r : testing_support::AllReadings(doc)) out.push_back(AsLogged(r));
  return out;
}

// Data files under any names (typed after "9999", or picked out of a folder)
// read by the viewer's loader: copied, in the given order, into a scratch
// log folder as "0000", "0001", ...
inline std::vector<LoggedReading> LoadFilesWithViewer(const std::string& folder,
                                                      const std::vector<std::string>& names) {
  TempDir scratch;
  const std::string log = scratch.Path("log");
  std::filesystem::create_directories(log);
  for (size_t i = 0; i < names.size(); ++i) {
    std::filesystem::copy_file(folder + "/" + names[i],
                               log + "/" + logformat::DataFileName(static_cast<int>(i)));
  }
  return LoadWithViewer(log);
}

// Frames sent this long after the port-opening moment that a test measures
// may still have gone with the input that opening the port discards.
inline constexpr int64_t kPortOpenSlackMs = 500;

// Checks that the loaded readings are, in order and each exactly once, the
// frames sent from when the port opened (startMs) on: none missing at the
// start, none between, and every frame sent more than a second before stopMs
// among them. The time each reading gives back lies just after its frame was
// sent. frames: send times and temperature texts, as SentReadings gives them.
// runFromMs: the earliest send time the first reading may have, when startMs
// is only known to come after the port's opening (default: startMs).
inline void ExpectEveryFrameOnce(const std::vector<LoggedReading>& logged,
                                 const std::vector<LoggedReading>& frames, int64_t startMs, int64_t stopMs,
                                 std::optional<int64_t> runFromMs = std::nullopt) {
  ASSERT_FALSE(logged.empty());
  const size_t first = LongestRun(logged, frames, runFromMs.value_or(startMs)).first;
  ASSERT_LT(first, frames.size()) << "the first loaded reading was never sent";
  for (size_t k = 0; k < first; ++k) {
    EXPECT_LT(frames[k].ms, startMs + kPortOpenSlackMs)
        << "frame " << k << ", sent " << frames[k].ms - startMs << " ms after the port opened, is missing";
  }

  size_t k = first;
  for (size_t i = 0; i < logged.size(); ++i, ++k) {
    ASSERT_LT(k, frames.size()) << "more readings loaded than sent";
    ASSERT_TRUE(SavedFrom(logged[i], frames[k]))
        << "reading " << i << " (" << logged[i].ms << ", " << logged[i].temperature << ") is not frame " << k
        << " (" << frames[k].ms << ", " << frames[k].temperature << ")";
  }
  for (; k < frames.size(); ++k) {
    EXPECT_GT(frames[k].ms, stopMs - 1000) << "frame " << k << " sent well before Stop is missing";
  }
}

inline void ExpectEverySentReadingOnce(const std::vector<LoggedReading>& logged,
                                       const std::vector<SentFrame>& sent, int64_t startMs, int64_t stopMs,
                                       std::optional<int64_t> runFromMs = std::nullopt) {
  const std::optional<std::vector<LoggedReading>> frames = SentReadings(sent);
  ASSERT_TRUE(frames) << "a send time in pyrosim's log does not read";
  ExpectEveryFrameOnce(logged, *frames, startMs, stopMs, runFromMs);
}

}  // namespace testing_support
