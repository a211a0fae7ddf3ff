// From opening the log folder named on the command line to the first paint
// of its curve, as `Solvanta FOLDER` starts: the window made and shown, the
// folder loaded under its progress box, the view painted with the readings.
// Against it, reading the same files the way cat does (one 128 KiB buffer,
// read() to the end of each file). The week of make_week_log.py (2016 files,
// 6 048 000 readings, noisy, with spikes), page cache warm. QUORREL_BENCH_SMOKE=1
// shrinks it to a dozen files, a check that the program runs.
// The process's own start (loading Qt, the first QApplication) is not in it:
// `time Solvanta --version`-like costs are the same for every log.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QStringList>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/unique_fd.h"
#include "platform/user_prompts.h"
#include "viewer/core/data/solvanta_doc.h"
#include "viewer/gui/solvanta_app.h"
#include "viewer/gui/solvanta_view.h"

namespace {

bool Smoke() { return std::getenv("QUORREL_BENCH_SMOKE") != nullptr; }

// The log folder, written once per run by the generator the other benchmarks' notes use.
const std::string& WeekFolder() {
  static const std::string folder = [] {
    std::string dir = (std::filesystem::temp_directory_path() / "quorrel-first-paint-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    std::string command = "python3 '" QUORREL_SOURCE_DIR "/bench/viewer/data/make_week_log.py' '";
    command += dir;
    command += Smoke() ? "' 12 >/dev/null" : "' >/dev/null";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("make_week_log.py failed");
    // The viewer's profile (recent folders, window placement) goes here, not to the user's.
    setenv("XDG_CONFIG_HOME", (dir + "-config").c_str(), 1);
    return dir;
  }();
  return folder;
}

QApplication& App() {
  static int argc = 1;
  static char name[] = "first_paint_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Tells when the view has been painted with readings in its document.
class PaintWatch final : public QObject {
 public:
  explicit PaintWatch(const CSolvantaDoc& doc) : doc_(doc) {}
  bool painted = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !doc_.Empty()) painted = true;
    return QObject::eventFilter(watched, event);
  }

 private:
  const CSolvantaDoc& doc_;
};

void BM_OpenToFirstPaint(benchmark::State& state) {
  const QString folder = QString::fromStdString(WeekFolder());
  QApplication& app = App();
  size_t readings = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    {
      platform::SilentPrompts prompts;
      CSolvantaApp viewer(&prompts);
      // The watch must see the first paint, which may come while InitInstance loads.
      PaintWatch watch(viewer.Document());
      app.installEventFilter(&watch);
      if (!viewer.InitInstance({folder}, false)) throw std::runtime_error("the viewer did not start");
      // A paint is delivered inside processEvents; when it returns the frame is drawn.
      while (!watch.painted) app.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
      state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
      app.removeEventFilter(&watch);
      readings = viewer.Document().ReadingCount();
    }
  }
  state.counters["readings"] = static_cast<double>(readings);
}
BENCHMARK(BM_OpenToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CatFolder(benchmark::State& state) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(WeekFolder())) files.push_back(entry.path());
  std::vector<char> buffer(128 * 1024);
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const std::string& file : files) {
      const platform::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
      if (!fd.Valid()) throw std::runtime_error("cannot open " + file);
      ssize_t n;
      while ((n = ::read(fd.Get(), buffer.data(), buffer.size())) > 0) bytes += static_cast<size_t>(n);
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_CatFolder)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
