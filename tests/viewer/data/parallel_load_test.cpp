// Files parsed on several threads give the load of one thread, byte for
// byte: the series, the header and start, the result, the messages, the
// progress reports and the error that ends a load.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "logformat/logformat.h"
#include "platform/dir_listing.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/data/loader_cases.h"
#include "viewer/core/data/log_loader.h"

namespace {

using testing_support::CurrentDirGuard;
using testing_support::MakeFolder;
using testing_support::ScopedTimeZone;
using testing_support::ScriptedPrompts;
using testing_support::TempDir;
using Files = std::vector<std::pair<std::string, std::string>>;

// Everything a load leaves behind that a caller can see.
struct LoadSeen {
  viewer::LoadResult result;
  std::vector<viewer::StoredReading> series;
  std::string headerText;
  platform::SystemTime startTime{};
  std::vector<std::string> messages;
  std::vector<std::string> progress;
  std::string thrown;  // the calendar error: file, files before it, reason
};

std::string Describe(const viewer::LoadProgress& p) {
  return std::to_string(p.filesDone) + " " + std::to_string(p.bytesDone) + "/" + std::to_string(p.bytesTotal);
}

LoadSeen Load(const std::string& folder, bool growing, int threads) {
  LoadSeen seen;
  CSolvantaDoc doc;
  doc.m_headerText = "before";
  ScriptedPrompts prompts;
  try {
    seen.result = viewer::LoadLogFolder(
        folder, doc, prompts, [&](const viewer::LoadProgress& p) { seen.progress.push_back(Describe(p)); },
        growing, threads);
  } catch (const viewer::LogCalendarError& e) {
    seen.thrown = e.file() + " " + std::to_string(e.filesLoaded()) + " " + e.what();
  }
  seen.series = doc.Series();
  seen.headerText = doc.m_headerText;
  seen.startTime = doc.m_startTime;
  for (const auto& shown : prompts.All()) seen.messages.push_back(shown.text);
  return seen;
}

void ExpectSame(const LoadSeen& serial, const LoadSeen& parallel, const std::string& what) {
  EXPECT_EQ(parallel.result.outcome, serial.result.outcome) << what;
  EXPECT_EQ(parallel.result.filesLoaded, serial.result.filesLoaded) << what;
  EXPECT_EQ(parallel.result.failedFile, serial.result.failedFile) << what;
  EXPECT_EQ(parallel.result.failedFileBytes, serial.result.failedFileBytes) << what;
  ASSERT_EQ(parallel.series.size(), serial.series.size()) << what;
  EXPECT_EQ(std::memcmp(parallel.series.data(), serial.series.data(),
                        serial.series.size() * sizeof(viewer::StoredReading)),
            0)
      << what;
  EXPECT_EQ(parallel.headerText, serial.headerText) << what;
  EXPECT_EQ(parallel.startTime, serial.startTime) << what;
  EXPECT_EQ(parallel.messages, serial.messages) << what;
  EXPECT_EQ(parallel.progress, serial.progress) << what;
  EXPECT_EQ(parallel.thrown, serial.thrown) << what;
}

std::string Header(int minutes) {
  return "1.2.2007 " + std::to_string(10 + minutes / 60) + ":" + std::to_string(minutes % 60) + ":0\r\n";
}

// Forty files of five minutes each with what a real log can hold: an hour's
// gap, readings the calendar cannot place, a file larger than a progress
// step, an empty file, a cut line in an older file, an overlong line, blank
// lines and lines without a line feed at the end.
Files BaseLog() {
  Files files;
  for (int f = 0; f < 40; ++f) {
    const int minutes = 5 * f + (f >= 20 ? 60 : 0);
    std::string bytes = Header(minutes);
    const int lines = f == 3 ? 70000 : 300 + 7 * f;
    for (int i = 0; i < lines; ++i) {
      bytes += std::to_string(i % 3000 / 10.0 + 0.013 * (i % 7)) + " " +
               std::to_string(900 + (i * 37 + f) % 611) + ".25\r\n";
      if (i % 97 == 5) bytes += "\r\n";
    }
    if (f == 11) bytes += "nan 1234\r\n1e300 1250\r\n-1e300 1260\n";
    if (f == 13) bytes += std::string(1500, '7') + "\r\n0 1300\r\n";  // the rest of the file is skipped
    if (f == 17) bytes += "299.9 10";                                 // cut, with a successor
    if (f == 25) bytes += "299.9 1111.5";                             // the last line without its line feed
    files.emplace_back(logformat::DataFileName(f), f == 9 ? std::string() : bytes);
  }
  return files;
}

class ParallelLoadTest : public ::testing::Test {
 protected:
  ParallelLoadTest() { platform::SetCurrentDirectory(dir_.path()); }

  ScopedTimeZone zone_{testing_support::kLoaderCaseZone};
  CurrentDirGuard cwd_;
  TempDir dir_;
};

TEST_F(ParallelLoadTest, ParallelLoadGivesTheSerialLoad) {
  struct Case {
    const char* name;
    int changed;  // file number replaced, -1: none
    std::string bytes;
    bool remove = false;
    bool growing = false;
  };
  const Case cases[] = {
      {"whole log", -1, ""},
      {"bad header stops the load", 30, "05.02.2007 13:30:00\r\n0 1000\r\n"},
      {"header without a dot ends the scan", 30, "header\r\n0 1000\r\n"},
      {"header the calendar rejects", 30, "1.1.1950 0:0:0\r\n\r\n0 1000\r\n"},
      {"missing file ends the scan", 30, "", true},
      {"bad header in the first file", 0, "1.2.2007 10:0:0 \r\n0 1000\r\n"},
      {"growing: newest file's last line unfinished", 39, Header(255) + "0 1000\r\n1 1001\r\n2 10", false,
       true},
      {"growing: newest file's header unfinished", 39, "1.2.20", false, true},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir_.Path("log"));
    Files files = BaseLog();
    if (c.changed >= 0) {
      if (c.remove)
        files.erase(files.begin() + c.changed);
      else
        files[static_cast<size_t>(c.changed)].second = c.bytes;
    }
    MakeFolder(dir_.Path("log"), files);
    const LoadSeen serial = Load("log", c.growing, 1);
    EXPECT_FALSE(serial.series.empty() && c.changed != 0) << c.name;
    for (const int threads : {2, 3, 8}) {
      for (int run = 0; run < 3; ++run) {
        ExpectSame(
            serial, Load("log", c.growing, threads),
            std::string(c.name) + ", " + std::to_string(threads) + " threads, run " + std::to_string(run));
      }
    }
    ExpectSame(serial, Load("log", c.growing, 0), std::string(c.name) + ", a thread per processor");
  }
}

// The serial load itself, so that the comparison above compares loads that
// did what the rules say with this log.
TEST_F(ParallelLoadTest, TheLogHoldsWhatItsFilesSay) {
  MakeFolder(dir_.Path("log"), BaseLog());
  const LoadSeen whole = Load("log", false, 1);
  ASSERT_EQ(whole.result.outcome, viewer::LoadResult::Outcome::Complete);
  EXPECT_EQ(whole.result.filesLoaded, 39);  // the empty file is not counted
  size_t unplaced = 0;
  for (const viewer::StoredReading& r : whole.series) unplaced += !viewer::IsPlaced(r.calendarMs);
  EXPECT_EQ(unplaced, 3u);
  EXPECT_GT(whole.progress.size(), 40u + 1u);  // every file, and within the large one
  EXPECT_EQ(whole.series.back().temperature, 1329.25);

  std::filesystem::remove("log/0030");
  const LoadSeen cut = Load("log", false, 1);
  EXPECT_EQ(cut.result.filesLoaded, 29);
  EXPECT_LT(cut.series.size(), whole.series.size());
}

}  // namespace
