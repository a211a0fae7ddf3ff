// solvanta-cli on the noisy week (bench/viewer/data/make_week_log.py: 2016
// files of 3000 readings, 101 spikes) as a user runs it: whole processes,
// each run paired with `cat` of the same files, whose CPU time is the
// measure of reading them at all. Reported per command: its CPU time (the
// benchmark's time), the ratio of its CPU time to cat's over the same
// iterations, and its peak memory per reading beyond that of a folder
// holding only a header. CPU time, not wall time: the machines these run on
// are shared.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// QUORREL_BENCH_SMOKE=1: an hour instead of the week, a quick check that it runs.
const int kFiles = std::getenv("QUORREL_BENCH_SMOKE") ? 12 : 2016;
constexpr int kReadingsPerFile = 3000;

struct Run {
  double cpuSeconds = 0;
  double peakBytes = 0;
};

// Runs argv with stdout to /dev/null and returns what the kernel counted.
Run RunProcess(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(argv[0] + " failed");
  }
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return {seconds(usage.ru_utime) + seconds(usage.ru_stime), static_cast<double>(usage.ru_maxrss) * 1024};
}

class WeekFolder {
 public:
  WeekFolder() {
    setenv("TZ", "Europe/Prague", 1);
    std::string folder = (fs::temp_directory_path() / "quorrel-cli-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = folder;
    week_ = dir_ + "/week";
    const std::string make =
        std::string("python3 ") + MAKE_WEEK_LOG + " " + week_ + " " + std::to_string(kFiles);
    if (std::system(make.c_str()) != 0) throw std::runtime_error("make_week_log.py failed");
    empty_ = dir_ + "/empty";
    fs::create_directory(empty_);
    std::ifstream first(week_ + "/0000", std::ios::binary);
    std::string header;
    std::getline(first, header);
    std::ofstream(empty_ + "/0000", std::ios::binary) << header << '\n';
    cat_ = {"/bin/cat"};
    for (int f = 0; f < kFiles; ++f) {
      char name[16];
      std::snprintf(name, sizeof name, "%04d", f);
      cat_.push_back(week_ + "/" + name);
    }
  }
  ~WeekFolder() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const std::string& week() const { return week_; }
  const std::string& empty() const { return empty_; }
  const std::vector<std::string>& cat() const { return cat_; }

 private:
  std::string dir_, week_, empty_;
  std::vector<std::string> cat_;
};

WeekFolder& Week() {
  static WeekFolder week;
  return week;
}

// One command of solvanta-cli on the week, each iteration paired with cat.
void BM_Cli(benchmark::State& state, std::vector<std::string> command) {
  WeekFolder& week = Week();
  const auto argv = [&command](const std::string& folder) {
    std::vector<std::string> a = {SOLVANTA_CLI};
    a.insert(a.end(), command.begin(), command.end());
    a.push_back(folder);
    return a;
  };
  const double floorBytes = RunProcess(argv(week.empty())).peakBytes;
  double cli = 0, cat = 0, peak = 0;
  for (auto _ : state) {
    cat += RunProcess(week.cat()).cpuSeconds;
    const Run run = RunProcess(argv(week.week()));
    cli += run.cpuSeconds;
    peak = std::max(peak, run.peakBytes);
    state.SetIterationTime(run.cpuSeconds);
  }
  const double readings = static_cast<double>(kFiles) * kReadingsPerFile;
  state.counters["cpu_vs_cat"] = cat > 0 ? cli / cat : 0;
  state.counters["peak_B_per_reading"] = (peak - floorBytes) / readings;
  state.counters["readings_per_cpu_s"] =
      benchmark::Counter(readings * static_cast<double>(state.iterations()) / cli);
}

BENCHMARK_CAPTURE(BM_Cli, info, std::vector<std::string>{"info"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Cli, events,
                  std::vector<std::string>{"events", "--above", "1200", "--below", "600", "--hold", "876",
                                           "--band", "260"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Cli, csv, std::vector<std::string>{"csv"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Cli, csv_iso_elapsed, std::vector<std::string>{"csv", "--iso", "--elapsed"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
