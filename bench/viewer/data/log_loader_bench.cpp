// Loading a week of readings at 10 per second, saved every 300 s: 2016 data
// files, 6 048 000 lines, on one thread, two, and one per processor. The
// folder is written once per run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "logformat/fast_atof.h"
#include "logformat/logformat.h"
#include "platform/calendar_time.h"
#include "viewer/core/data/log_loader.h"

namespace {

// QUORREL_BENCH_SMOKE=1: an hour instead of the week, a quick check that it runs.
const int kFiles = std::getenv("QUORREL_BENCH_SMOKE") ? 12 : 7 * 24 * 3600 / 300;
constexpr int kReadingsPerFile = 3000;

class WeekFolder {
 public:
  WeekFolder() {
    setenv("TZ", "Europe/Prague", 1);
    tzset();
    std::string folder = (std::filesystem::temp_directory_path() / "quorrel-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = folder;
    const std::string log = dir_ + "/week";
    std::filesystem::create_directory(log);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> raw(9000, 14000);
    std::uniform_int_distribution<int> jitter(0, 20);
    const platform::CalendarTime start =
        platform::ToCalendarTime(platform::MakeSystemTime(2006, 3, 20, 8, 0, 0));
    std::string bytes;
    for (int f = 0; f < kFiles; ++f) {
      platform::SystemTime periodStart;
      platform::BreakDownLocal(start + f * 300, periodStart);
      bytes = logformat::HeaderLine(periodStart);
      bytes += logformat::kLineEnd;
      for (int i = 0; i < kReadingsPerFile; ++i) {
        const double offset = (i * 100 + jitter(random)) / 1000.0;
        bytes += logformat::ReadingLine(offset, (raw(random) - 2732) * 0.1);
        bytes += logformat::kLineEnd;
      }
      std::ofstream(log + "/" + logformat::DataFileName(f), std::ios::binary) << bytes;
      bytes_ += bytes.size();
    }
  }
  ~WeekFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  uint64_t bytes() const { return bytes_; }
  std::string log() const { return dir_ + "/week"; }

 private:
  std::string dir_;
  uint64_t bytes_ = 0;
};

WeekFolder& Week() {
  static WeekFolder week;
  return week;
}

// The load with `threads` files parsed at once (0: one per processor the
// process may run on), timed by the wall clock; the CPU time is the whole
// process's, all threads together.
void BM_LoadWeek(benchmark::State& state) {
  WeekFolder& week = Week();
  platform::SilentPrompts prompts;
  CSolvantaDoc doc;
  for (auto _ : state) {
    viewer::LoadLogFolder(week.log(), doc, prompts, {}, false, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(doc.Series().data());
  }
  if (doc.ReadingCount() != static_cast<size_t>(kFiles) * kReadingsPerFile) {
    state.SkipWithError("wrong number of readings");
  }
  state.SetItemsProcessed(state.iterations() * kFiles * kReadingsPerFile);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(week.bytes()));
}
BENCHMARK(BM_LoadWeek)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

const char* const kNumbers[] = {"299.917", "1042.7", "0.05", "883.5", "-0.5", "1234.57"};

void BM_FastAtof(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* n : kNumbers) benchmark::DoNotOptimize(logformat::FastAtof(n));
  }
  state.SetItemsProcessed(state.iterations() * std::size(kNumbers));
}
BENCHMARK(BM_FastAtof);

void BM_Strtod(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* n : kNumbers) benchmark::DoNotOptimize(std::strtod(n, nullptr));
  }
  state.SetItemsProcessed(state.iterations() * std::size(kNumbers));
}
BENCHMARK(BM_Strtod);

}  // namespace
