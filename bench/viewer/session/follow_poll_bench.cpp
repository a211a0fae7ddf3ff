// One poll of View › Follow on a log that is being recorded, as the view
// does it: the session's tick, then the view core taking in what it read
// (order, extremes, interval, the newest reading at the right edge). Logs of
// ten readings a second saved every 300 s (3000 lines a file, noisy, with
// 101 single-reading +300 degree spikes): a week (2016 files, 6 048 000
// readings) and a month (8640 files, 25 920 000 readings), and the week with
// its clock set back an hour in the middle. Each folder is written once per
// run. QUORREL_BENCH_SMOKE=1 shrinks them to an hour and a half, a check that
// the program runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "logformat/logformat.h"
#include "platform/calendar_time.h"
#include "viewer/core/display/view_core.h"
#include "viewer/core/session/viewer_session.h"

namespace {

constexpr int kReadingsPerFile = 3000;
constexpr int kSaveSeconds = 300;
constexpr int kSpikes = 101;

bool Smoke() { return std::getenv("QUORREL_BENCH_SMOKE") != nullptr; }

enum class Log { Week, Month, WeekSteppingBack };

int FilesOf(Log log) {
  if (Smoke()) return 18;
  return log == Log::Month ? 30 * 86400 / kSaveSeconds : 7 * 86400 / kSaveSeconds;
}

// Peak resident memory of the process so far, in MiB.
double PeakRssMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// A log folder being recorded, and the viewer following it.
class Recording {
 public:
  explicit Recording(Log log) : log_(log), files_(FilesOf(log)) {
    setenv("TZ", "Europe/Prague", 1);
    tzset();
    std::string folder = (std::filesystem::temp_directory_path() / "quorrel-follow-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = folder;
    spikeEvery_ = static_cast<int64_t>(files_) * kReadingsPerFile / kSpikes;
    for (int f = 0; f < files_; ++f) WriteFile(f);
    platform::SilentPrompts quiet;
    if (!session_.Open(folder_, quiet).look.IsLogFolder()) throw std::runtime_error("no log folder");
    core_.AfterOpenDialog(true);
    core_.FitRange();
    core_.ShowEnd();
    loadedRss_ = PeakRssMiB();
  }
  ~Recording() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // The monitor's next save, as the monitor writes it.
  void WriteNext() { WriteFile(files_++); }

  // What the view does at each tick of its Follow timer.
  viewer::ViewerSession::ReadOutcome Poll() {
    const viewer::ViewerSession::ReadOutcome outcome = session_.FollowTick(quiet_);
    if (outcome == viewer::ViewerSession::ReadOutcome::Appended) core_.AfterAppend();
    if (outcome == viewer::ViewerSession::ReadOutcome::Replaced) core_.AfterReload(std::nullopt);
    core_.ShowEnd();
    core_.KeepReadingsInView();
    benchmark::DoNotOptimize(core_.Thumb());
    return outcome;
  }

  size_t Readings() const { return doc_.ReadingCount(); }
  double LoadedRssMiB() const { return loadedRss_; }
  // The readings' own memory: what the document holds, 16 bytes each.
  double SeriesMiB() const { return static_cast<double>(doc_.ReadingCount()) * 16.0 / (1024.0 * 1024.0); }

 private:
  void WriteFile(int f) {
    const platform::CalendarTime start =
        platform::ToCalendarTime(platform::MakeSystemTime(2006, 3, 20, 8, 0, 0));
    // The clock set back an hour halfway through the week.
    const int back = log_ == Log::WeekSteppingBack && f >= FilesOf(Log::Week) / 2 ? 3600 : 0;
    platform::SystemTime periodStart;
    platform::BreakDownLocal(start + static_cast<platform::CalendarTime>(f) * kSaveSeconds - back,
                             periodStart);
    std::string bytes = logformat::HeaderLine(periodStart);
    bytes += logformat::kLineEnd;
    std::uniform_int_distribution<int> raw(9000, 14000);
    std::uniform_int_distribution<int> jitter(0, 20);
    for (int i = 0; i < kReadingsPerFile; ++i, ++n_) {
      const double offset = (i * 100 + jitter(random_)) / 1000.0;
      double temperature = (raw(random_) - 2732) * 0.1;
      if (spikeEvery_ > 0 && n_ % spikeEvery_ == spikeEvery_ / 2) temperature += 300.0;
      bytes += logformat::ReadingLine(offset, temperature);
      bytes += logformat::kLineEnd;
    }
    std::ofstream(folder_ + "/" + logformat::DataFileName(f), std::ios::binary) << bytes;
  }

  Log log_;
  int files_;
  std::string folder_;
  std::mt19937 random_{7};
  int64_t n_ = 0;
  int64_t spikeEvery_ = 0;
  CSolvantaDoc doc_;
  viewer::ViewerSession session_{doc_};
  display::ScaleSettings scale_;
  display::ViewCore core_{doc_, scale_};
  platform::SilentPrompts quiet_;
  double loadedRss_ = 0;
};

Recording& RecordingOf(Log log) {
  // One at a time: a month's folder and series are large.
  static std::map<Log, std::unique_ptr<Recording>> made;
  if (!made.count(log)) {
    made.clear();
    made[log] = std::make_unique<Recording>(log);
  }
  return *made[log];
}

void Counters(benchmark::State& state, Recording& r) {
  state.counters["readings"] = static_cast<double>(r.Readings());
  state.counters["series_MiB"] = r.SeriesMiB();
  state.counters["rss_after_load_MiB"] = r.LoadedRssMiB();
  state.counters["rss_peak_MiB"] = PeakRssMiB();
}

// A poll that finds nothing new.
void BM_FollowPollNothingNew(benchmark::State& state) {
  Recording& r = RecordingOf(static_cast<Log>(state.range(0)));
  for (auto _ : state) {
    if (r.Poll() != viewer::ViewerSession::ReadOutcome::Unchanged) state.SkipWithError("read something");
  }
  Counters(state, r);
}

// A poll that finds the monitor's next save, 3000 lines.
void BM_FollowPollNewFile(benchmark::State& state) {
  Recording& r = RecordingOf(static_cast<Log>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    r.WriteNext();
    state.ResumeTiming();
    if (r.Poll() != viewer::ViewerSession::ReadOutcome::Appended) state.SkipWithError("read nothing");
  }
  Counters(state, r);
}

// Each log made once: both polls on it, then the next log.
constexpr int kWeek = static_cast<int>(Log::Week);
constexpr int kSteppingBack = static_cast<int>(Log::WeekSteppingBack);
constexpr int kMonth = static_cast<int>(Log::Month);
BENCHMARK(BM_FollowPollNothingNew)->Arg(kWeek)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_FollowPollNewFile)->Arg(kWeek)->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK(BM_FollowPollNothingNew)->Arg(kSteppingBack)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_FollowPollNewFile)->Arg(kSteppingBack)->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK(BM_FollowPollNothingNew)->Arg(kMonth)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_FollowPollNewFile)->Arg(kMonth)->Unit(benchmark::kMicrosecond)->Iterations(30);

}  // namespace
