// solvanta-cli render FOLDER -o FILE.png|FILE.svg|FILE.pdf [--scale 0-6] [--start SECONDS]
//   [--size WxH] [--cursor SECONDS] [--cursor-b SECONDS]
//   [--compare FOLDER [--align-at T]]: the viewer's plot of a log folder as a
// picture. The top W x H pixels are the view's client area of that size, as
// the viewer paints it after opening the folder; a band below shows the
// status bar's text. A name ending in ".svg" or ".pdf" gets the same picture
// as vector shapes (one unit a pixel), any other name a PNG.
#include <fcntl.h>

#include <QGuiApplication>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/calendar_time.h"
#include "platform/replace_file.h"
#include "platform/write_all.h"
#include "tools/solvanta-cli/folder_load.h"
#include "tools/solvanta-cli/subcommands.h"
#include "viewer/core/analysis/compare_alignment.h"
#include "viewer/core/display/time_scales.h"
#include "viewer/core/export/picture_file.h"
#include "viewer/core/export/plot_export.h"

namespace solvanta_cli {
namespace {

constexpr const char* kUsage =
    "usage: solvanta-cli render FOLDER -o FILE.png|FILE.svg|FILE.pdf [--scale 0-6] [--start SECONDS] "
    "[--size WxH] [--cursor SECONDS] [--cursor-b SECONDS] [--compare FOLDER [--align-at T]]\n";
constexpr int kMaxSide = 16384;

struct RenderOptions : viewer_export::PlotOptions {
  std::string folder;
  std::string output;
  std::string compareFolder;
  std::optional<double> alignAt;
};

template <typename T>
bool ParseWhole(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseSize(const std::string& text, int& w, int& h) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  return ParseWhole(text.substr(0, x), w) && ParseWhole(text.substr(x + 1), h) && w >= 1 && h >= 1 &&
         w <= kMaxSide && h <= kMaxSide;
}

// Reads the options; an error message and nullopt on bad input.
std::optional<RenderOptions> Parse(const Args& args) {
  RenderOptions o;
  bool haveFolder = false;
  auto fail = [](const std::string& what) {
    std::fprintf(stderr, "solvanta-cli render: %s\n%s", what.c_str(), kUsage);
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool takesValue = a == "-o" || a == "--output" || a == "--scale" || a == "--start" ||
                            a == "--size" || a == "--cursor" || a == "--cursor-b" || a == "--compare" ||
                            a == "--align-at";
    if (takesValue) {
      if (i + 1 >= args.size()) return fail(a + " needs a value");
      const std::string& v = args[++i];
      if (a == "-o" || a == "--output") {
        o.output = v;
      } else if (a == "--compare") {
        o.compareFolder = v;
      } else if (a == "--align-at") {
        double t = 0;
        const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), t);
        if (ec != std::errc() || ptr != v.data() + v.size() || v.empty() || !std::isfinite(t)) {
          return fail("--align-at takes a temperature in °C, not \"" + v + "\"");
        }
        o.alignAt = t;
      } else if (a == "--scale") {
        if (!ParseWhole(v, o.scale) || o.scale < 0 || o.scale >= display::kScaleCount) {
          return fail("--scale takes a scale index from 0 to 6, not \"" + v + "\"");
        }
      } else if (a == "--start") {
        // Past the last calendar second no log has readings; the cap also keeps
        // the view's start from overflowing.
        if (!ParseWhole(v, o.start) || o.start < 0 || o.start > platform::kLastCalendarTime) {
          return fail("--start takes whole seconds from 0 to " + std::to_string(platform::kLastCalendarTime) +
                      ", not \"" + v + "\"");
        }
      } else if (a == "--size") {
        if (!ParseSize(v, o.width, o.height)) {
          return fail("--size takes WIDTHxHEIGHT in pixels (1 to 16384), not \"" + v + "\"");
        }
      } else if (double& cursor = a == "--cursor" ? o.cursor : o.cursorB;
                 !ParseWhole(v, cursor) || !std::isfinite(cursor)) {
        return fail(a + " takes seconds from the log's start, not \"" + v + "\"");
      }
    } else if (!haveFolder && !a.empty() && a[0] != '-') {
      o.folder = a;
      haveFolder = true;
    } else {
      return fail("unexpected argument \"" + a + "\"");
    }
  }
  if (!haveFolder) return fail("no log folder given");
  if (o.output.empty()) return fail("no output file given (-o FILE.png, FILE.svg or FILE.pdf)");
  if (o.alignAt && o.compareFolder.empty()) return fail("--align-at needs --compare FOLDER");
  return o;
}

// Painting needs a GUI application object; no display is needed for a picture.
void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "solvanta-cli";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() != nullptr) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

}  // namespace

int RunRender(const Args& args) {
  const std::optional<RenderOptions> options = Parse(args);
  if (!options) return kExitUsage;
  const RenderOptions& o = *options;

  // Made first, so a bad output path fails before a long load; the picture
  // replaces the file of that name only once written whole.
  platform::FileReplacement file;
  if (!file.Begin(AT_FDCWD, o.output, platform::TargetRule::UserOutput)) {
    const char* reason = errno == EINVAL ? "not a regular file" : std::strerror(errno);
    std::fprintf(stderr, "solvanta-cli render: cannot create %s: %s\n", o.output.c_str(), reason);
    return kExitOutput;
  }
  FolderLoad load = LoadFolder(o.folder);
  if (load.exitCode == kExitNoLog) return load.exitCode;

  // The reference run, moved onto the log's time axis.
  viewer_export::PlotOptions plot = o;
  CSolvantaDoc aligned;
  if (!o.compareFolder.empty()) {
    const FolderLoad reference = LoadFolder(o.compareFolder);
    if (reference.exitCode == kExitNoLog) return reference.exitCode;
    if (load.doc.Empty() || reference.doc.Empty()) {
      std::fprintf(stderr, "solvanta-cli render: %s: no readings to compare\n",
                   (load.doc.Empty() ? o.folder : o.compareFolder).c_str());
      return kExitUsage;
    }
    const analysis::AlignmentResult a = analysis::AlignReference(
        load.doc, reference.doc, analysis::Alignment{o.alignAt.has_value(), o.alignAt.value_or(0.0)});
    if (a.failure != analysis::AlignmentResult::Failure::None) {
      const bool ours = a.failure == analysis::AlignmentResult::Failure::LogNeverCrosses;
      std::fprintf(stderr, "solvanta-cli render: %s never passes %g °C: nothing to align at\n",
                   (ours ? o.folder : o.compareFolder).c_str(), *o.alignAt);
      return kExitUsage;
    }
    aligned = analysis::ShiftedCopy(reference.doc, a.shiftMs);
    plot.compare = &aligned;
  }
  EnsureGuiApplication();

  const viewer_export::PictureFile picture =
      viewer_export::MakePictureFile(load.doc, plot, viewer_export::PictureFormatFor(o.output));
  int exitCode = load.exitCode;
  if (picture.error) {
    std::fprintf(stderr, "solvanta-cli render: %s: %s\n", o.folder.c_str(), picture.error->c_str());
    if (exitCode == kExitOk) exitCode = kExitCalendar;
  }
  if (picture.bytes.isEmpty()) {
    std::fprintf(stderr, "solvanta-cli render: cannot make the picture for %s\n", o.output.c_str());
    return kExitOutput;
  }
  errno = 0;
  if (!platform::WriteAll(file.Fd(), std::string_view(picture.bytes.constData(),
                                                      static_cast<size_t>(picture.bytes.size()))) ||
      !file.Commit()) {
    std::fprintf(stderr, "solvanta-cli render: cannot write %s: %s\n", o.output.c_str(),
                 std::strerror(errno != 0 ? errno : ENOSPC));
    return kExitOutput;
  }
  return exitCode;
}

}  // namespace solvanta_cli
