// The reader thread against the simulated pyrometer on a pseudo-terminal at
// 115200 baud: its share of a core, and how far each stamp lies from the
// time pyrosim logged sending the frame, at 1, 100 and 1170 frames a second
// (1170 is about what 115200 baud carries). The main thread only sleeps, so
// the process's CPU time is the reader's. QUORREL_BENCH_SMOKE=1 runs each
// rate for a second instead of ten.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "monitor/core/acquisition/port_reader.h"
#include "tests/support/cpu_time.h"
#include "tests/support/pyrosim_process.h"
#include "tests/support/scoped_env_var.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/sent_frames.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::CpuSeconds;

std::vector<Reading> Drain(monitor::PortReader& reader) {
  reader.Lock();
  std::vector<Reading> out;
  for (int32_t age = reader.Shared().Size() - 1; age >= 0; --age) out.push_back(*reader.Shared().At(age));
  reader.Unlock();
  return out;
}

void BM_ReaderAt115200(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0));
  const int seconds = std::getenv("QUORREL_BENCH_SMOKE") ? 1 : 10;
  for (auto _ : state) {
    testing_support::TempDir dir;
    const std::string link = dir.Path("ttyUSB0");
    testing_support::PyrosimProcess sim(
        {"--rate", std::to_string(rate), "--seed", "3", "--link", link, "--log", dir.Path("sent")});
    testing_support::ScopedEnvVar com1("QUORREL_COM1", link);
    testing_support::ScriptedPrompts prompts;
    monitor::PortReader reader(prompts);
    reader.m_baudRate = 115200;
    if (!reader.Open()) {
      state.SkipWithError("the port did not open");
      return;
    }
    reader.StartThread();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double cpu0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const auto wall0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    reader.RequestStop();
    reader.WaitForThread();
    sim.Stop();

    // Stamp minus send time, frame by frame, aligned on the first reading's
    // run of temperatures.
    const std::vector<Reading> got = Drain(reader);
    const std::vector<testing_support::SentFrame> sent = testing_support::ReadPyrosimLog(dir.Path("sent"));
    std::vector<double> lags;
    for (size_t start = 0; start < sent.size() && lags.empty(); ++start) {
      size_t k = 0;
      while (k < got.size() && start + k < sent.size() &&
             got[k].temperature == testing_support::TemperatureOfRaw(sent[start + k].raw)) {
        ++k;
      }
      if (k < std::min<size_t>(got.size(), 20)) continue;
      for (size_t i = 0; i < k; ++i) {
        const auto stamp = testing_support::LocalMilliseconds(got[i].time);
        const auto at = testing_support::SentMilliseconds(sent[start + i]);
        if (stamp && at) lags.push_back(static_cast<double>(*stamp - *at));
      }
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["readings"] = static_cast<double>(got.size());
    if (!lags.empty()) {
      std::sort(lags.begin(), lags.end());
      state.counters["lag_median_ms"] = lags[lags.size() / 2];
      state.counters["lag_p99_ms"] = lags[lags.size() * 99 / 100];
      state.counters["lag_min_ms"] = lags.front();
    }
  }
}
BENCHMARK(BM_ReaderAt115200)->Arg(1)->Arg(100)->Arg(1170)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
