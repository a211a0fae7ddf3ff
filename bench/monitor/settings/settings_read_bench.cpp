// Start-up's reading of the settings from a registry file holding many value
// names besides the six: one just under the 1 MB a settings file may have,
// and one of 5 MB, which is read as damaged. Each iteration writes the file
// afresh, since reading writes the missing values back.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "monitor/core/settings/settings_store.h"
#include "platform/user_prompts.h"

namespace {

class QuietPrompts final : public platform::UserPrompts {
 public:
  void ShowMessage(const std::string&, const std::string&, platform::MessageIcon) override {}
  bool AskYesNo(const std::string&, const std::string&, platform::MessageIcon) override { return false; }
};

// A key of the given size in value names "Extra0", "Extra1", ..., and the
// interval, so that five of the six are missing and written back.
std::string RegistryText(size_t bytes) {
  std::string text =
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Quorrel]\n\"TimeBetweenSaving\"=dword:0000003c\n";
  for (int i = 0; text.size() < bytes; ++i) text += "\"Extra" + std::to_string(i) + "\"=dword:00000001\n";
  return text;
}

void ReadSettings(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "quorrel-bench-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  std::filesystem::create_directories(dir + "/Quorrel");
  const std::string path = monitor::settings::RegistryPath();
  const std::string text = RegistryText(static_cast<size_t>(state.range(0)));
  monitor::settings::MonitorSettings read;
  QuietPrompts prompts;
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    state.ResumeTiming();
    monitor::settings::ReadSettingsFromRegistry(read, prompts);
    benchmark::DoNotOptimize(read.timeBetweenSaving);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace

// Goal: under a second each; both were quadratic before (9 s at 0.67 MB).
BENCHMARK(ReadSettings)->Arg(1000000)->Arg(5400000)->Unit(benchmark::kMillisecond);
