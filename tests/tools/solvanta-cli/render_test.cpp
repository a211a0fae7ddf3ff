#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "logformat/logformat.h"
#include "platform/dir_listing.h"
#include "tests/support/gui_app.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/vector_pictures.h"
#include "tests/tools/solvanta-cli/run_cli.h"
#include "viewer/core/data/log_loader.h"
#include "viewer/core/display/view_core.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFileBytes;

constexpr const char* kZone = "Europe/Prague";
const platform::SystemTime kStart = platform::MakeSystemTime(2006, 3, 5, 14, 7, 9);

// Under the address sanitizer the program's leak check must pass over
// fontconfig's cache, which it never frees.
std::string LeakSuppressions() {
  static const std::string path = [] {
    const std::string p = std::filesystem::temp_directory_path() / "solvanta-render-lsan.supp";
    WriteFileBytes(p, "leak:libfontconfig.so\n");
    return p;
  }();
  return path;
}

int RunCli(const std::vector<std::string>& args, const char* locale = "C") {
  return testing_support::RunSolvantaCli(
             args, "",
             {{"TZ", kZone}, {"LC_ALL", locale}, {"LSAN_OPTIONS", "suppressions=" + LeakSuppressions()}})
      .exitCode;
}

// A log folder of two data files: a slow rise with one spike, then a fall.
void WriteLog(const std::string& folder) {
  std::filesystem::create_directories(folder);
  for (int file = 0; file < 2; ++file) {
    platform::SystemTime header = kStart;
    header.wMinute = static_cast<uint16_t>(header.wMinute + 10 * file);
    std::string bytes = logformat::HeaderLine(header) + std::string(logformat::kLineEnd);
    for (int i = 0; i < 1200; ++i) {
      const double offset = i * 0.5;
      double t = file == 0 ? 900.0 + offset * 0.3 : 1080.0 - offset * 0.2;
      if (file == 0 && i == 700) t += 300.0;
      bytes += logformat::ReadingLine(offset, t) + std::string(logformat::kLineEnd);
    }
    WriteFileBytes(folder + "/" + logformat::DataFileName(file), bytes);
  }
}

struct RenderCliTest : ::testing::Test {
  testing_support::ScopedTimeZone tz{kZone};
  TempDir dir;

  void SetUp() override { testing_support::EnsureGuiApp(); }

  // The client area the viewer paints for this folder and these settings.
  QImage ViewerClient(const std::string& folder, int scaleIndex, int64_t start, double cursor, int w, int h,
                      std::string* status) {
    testing_support::CurrentDirGuard cwd;
    const std::filesystem::path path(folder);
    platform::SetCurrentDirectory(path.parent_path().string());
    CSolvantaDoc doc;
    testing_support::ScriptedPrompts prompts;
    viewer::LoadLogFolder(path.filename().string(), doc, prompts);
    display::ScaleSettings scale;
    display::ViewCore view(doc, scale);
    view.AfterOpenDialog(true);
    // The rows the labels take in the viewer's client, which the fit keeps free.
    const int text = QFontMetrics(QFont()).height();
    view.SetPlotBand(display::PlotBand{h, text, text});
    view.FitRange();
    scale.mScaleIndex = scaleIndex;
    view.AfterScaleDialog();
    view.mViewStart += start;
    view.mCursorDT = cursor;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    const auto result = view.Paint(painter, w, h);
    if (status && result) *status = result->statusText;
    return image;
  }
};

}  // namespace

TEST_F(RenderCliTest, TheTopOfThePictureIsTheViewersClientArea) {
  const std::string log = dir.Path("logs/run");
  WriteLog(log);
  const std::string png = dir.Path("plot.png");
  ASSERT_EQ(RunCli({"render", log, "-o", png, "--scale", "2", "--start", "60", "--size", "400x300",
                    "--cursor", "350.5"}),
            0);
  QImage picture(QString::fromStdString(png));
  ASSERT_FALSE(picture.isNull());
  ASSERT_EQ(picture.width(), 400);
  ASSERT_GT(picture.height(), 300);
  picture = picture.convertToFormat(QImage::Format_RGB32);

  std::string status;
  const QImage client = ViewerClient(log, 2, 60, 350.5, 400, 300, &status);
  EXPECT_EQ(picture.copy(0, 0, 400, 300), client);
  EXPECT_NE(status.find("Курсор: Время 0:05:50.5"), std::string::npos);
  // The spike at 350 s is in the picture: 60 s + 25 min span covers it.
  bool spike = false;
  for (int y = 0; y < 300 && !spike; ++y) {
    for (int x = 0; x < 400 && !spike; ++x) spike = picture.pixel(x, y) == qRgb(0, 0, 128);
  }
  EXPECT_TRUE(spike);

  // The band below carries text, the cursor's part on the right.
  const QRgb background = picture.pixel(200, picture.height() - 1);
  int inked = 0;
  for (int y = 300; y < picture.height(); ++y) {
    for (int x = 300; x < 400; ++x) inked += picture.pixel(x, y) != background;
  }
  EXPECT_GT(inked, 20);
}

// --cursor-b adds the second cursor's line to the plot and its pane to the
// right of the band; the rest of the picture stays as it was.
TEST_F(RenderCliTest, TheSecondCursorAndItsPane) {
  const std::string log = dir.Path("run");
  WriteLog(log);
  ASSERT_EQ(RunCli({"render", log, "-o", dir.Path("a.png"), "--scale", "2", "--cursor", "100"}), 0);
  ASSERT_EQ(RunCli({"render", log, "-o", dir.Path("ab.png"), "--scale", "2", "--cursor", "100", "--cursor-b",
                    "700"}),
            0);
  const QImage a = QImage(QString::fromStdString(dir.Path("a.png"))).convertToFormat(QImage::Format_RGB32);
  const QImage ab = QImage(QString::fromStdString(dir.Path("ab.png"))).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(a.size(), ab.size());
  int clientChanged = 0, leftChanged = 0, rightChanged = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) == ab.pixel(x, y)) continue;
      if (y < 500)
        ++clientChanged;
      else
        (x < a.width() / 4 ? leftChanged : rightChanged)++;
    }
  }
  EXPECT_GT(clientChanged, 100);  // B's line
  EXPECT_GT(rightChanged, 20);    // its pane
  EXPECT_EQ(leftChanged, 0);      // the start time stays where it was
}

TEST_F(RenderCliTest, DefaultsAndTheLocaleDoNotChangeThePicture) {
  const std::string log = dir.Path("run");
  WriteLog(log);
  ASSERT_EQ(RunCli({"render", log, "-o", dir.Path("c.png"), "--cursor", "100"}), 0);
  ASSERT_EQ(RunCli({"render", log, "-o", dir.Path("ru.png"), "--cursor", "100"}, "ru_RU.UTF-8"), 0);
  const QImage c(QString::fromStdString(dir.Path("c.png")));
  const QImage ru(QString::fromStdString(dir.Path("ru.png")));
  ASSERT_FALSE(c.isNull());
  EXPECT_EQ(c.width(), 800);  // default size 800 x 500, scale 1, from the start
  EXPECT_EQ(c.copy(0, 0, 800, 500).convertToFormat(QImage::Format_RGB32),
            ViewerClient(log, 1, 0, 100, 800, 500, nullptr));
  EXPECT_EQ(c, ru);
}

TEST_F(RenderCliTest, ExitCodesAsForCsv) {
  const std::string log = dir.Path("run");
  WriteLog(log);
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const std::string out = dir.Path("x.png");
  const Case cases[] = {
      {{"render", log}, 64},        // no output
      {{"render", "-o", out}, 64},  // no folder
      {{"render", log, "-o", out, "--scale", "7"}, 64},
      {{"render", log, "-o", out, "--scale", "1x"}, 64},
      {{"render", log, "-o", out, "--start", "-5"}, 64},
      {{"render", log, "-o", out, "--start", "9223372036854775807"}, 64},  // past the calendar
      {{"render", log, "-o", out, "--size", "0x300"}, 64},
      {{"render", log, "-o", out, "--size", "300"}, 64},
      {{"render", log, "-o", out, "--cursor", "nan"}, 64},
      {{"render", log, "-o", out, "--cursor-b", "x"}, 64},
      {{"render", log, "-o", out, "--bogus"}, 64},
      {{"render", dir.Path("missing"), "-o", out}, 4},
      {{"render", dir.path(), "-o", out}, 4},  // no "0000"
      {{"render", log, "-o", dir.Path("no/such/dir/x.png")}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunCli(c.args), c.code) << c.args.back();
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(RenderCliTest, ABadHeaderStillGivesAPicture) {
  const std::string log = dir.Path("bad");
  std::filesystem::create_directories(log);
  WriteFileBytes(log + "/0000", "05.03.2006 14:7:9\r\n0 1000\r\n");
  const std::string png = dir.Path("bad.png");
  EXPECT_EQ(RunCli({"render", log, "-o", png, "--size", "200x100"}), 2);
  const QImage picture(QString::fromStdString(png));
  ASSERT_FALSE(picture.isNull());
  // Nothing loaded: the client area is the plain window background.
  EXPECT_EQ(picture.pixel(100, 50), picture.pixel(5, 5));
  EXPECT_NE(picture.pixel(100, 50), qRgb(255, 255, 255));
}

namespace {

// The columns in which the curve's colour appears.
std::pair<int, int> CurveColumns(const QImage& picture, int height) {
  int first = -1;
  int last = -1;
  for (int x = 0; x < picture.width(); ++x) {
    for (int y = 0; y < height; ++y) {
      if (picture.pixel(x, y) != qRgb(0, 0, 128)) continue;
      if (first < 0) first = x;
      last = x;
      break;
    }
  }
  return {first, last};
}

}  // namespace

TEST_F(RenderCliTest, TheCurveReachesBothEndsOfARamp) {
  // A reading a second from 1.5 s to 20.5 s, down and up again so that both
  // ends are at the top of the fitted range, clear of the time labels; at
  // 10 s a division a plot 300 px wide shows 6 px a second.
  const std::string log = dir.Path("ramp");
  std::string bytes = logformat::HeaderLine(kStart) + std::string(logformat::kLineEnd);
  for (int i = 0; i < 20; ++i) {
    const double t = 1000.0 + 10.0 * std::abs(2 * i - 19);
    bytes += logformat::ReadingLine(1.5 + i, t) + std::string(logformat::kLineEnd);
  }
  std::filesystem::create_directories(log);
  WriteFileBytes(log + "/0000", bytes);

  const std::string whole = dir.Path("whole.png");
  ASSERT_EQ(RunCli({"render", log, "-o", whole, "--scale", "0", "--size", "350x200"}), 0);
  const QImage all = QImage(QString::fromStdString(whole)).convertToFormat(QImage::Format_RGB32);
  const auto [first, last] = CurveColumns(all, 200);
  EXPECT_NEAR(first, 59, 1);  // 1.5 s
  EXPECT_NEAR(last, 173, 1);  // 20.5 s

  // Scrolled into the ramp: the line enters at the plot's left edge.
  const std::string later = dir.Path("later.png");
  ASSERT_EQ(RunCli({"render", log, "-o", later, "--scale", "0", "--start", "5", "--size", "350x200"}), 0);
  const QImage part = QImage(QString::fromStdString(later)).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(CurveColumns(part, 200).first, 50);
}

// A first data file holding only a header the calendar cannot place: the
// log starts at the next file's header and its curve is drawn from there.
TEST_F(RenderCliTest, AFirstFileWithAnUnplacedHeaderAndNoDataStillGivesTheCurve) {
  const std::string log = dir.Path("late start");
  std::filesystem::create_directories(log);
  WriteFileBytes(log + "/0000", "1.1.1950 0:0:0\r\n");
  std::string bytes = logformat::HeaderLine(kStart) + std::string(logformat::kLineEnd);
  for (int i = 0; i <= 20; ++i) {  // down and up: both ends at the top, clear of the labels
    bytes +=
        logformat::ReadingLine(i, 1000.0 + 10.0 * std::abs(2 * i - 20)) + std::string(logformat::kLineEnd);
  }
  WriteFileBytes(log + "/0001", bytes);

  const std::string png = dir.Path("late.png");
  ASSERT_EQ(RunCli({"render", log, "-o", png, "--scale", "0", "--size", "350x200"}), 0);
  const QImage picture = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(picture.isNull());
  const auto [first, last] = CurveColumns(picture, 200);
  EXPECT_NEAR(first, 50, 1);  // from the plot's left edge, the log's start
  EXPECT_NEAR(last, 170, 1);  // to 20 s at 6 px a second
  // The picture is what the viewer shows for the folder.
  EXPECT_EQ(picture.copy(0, 0, 350, 200), ViewerClient(log, 0, 0, -1, 350, 200, nullptr));
}

// An output named .svg or .pdf (in any case) is the same picture as vector
// shapes: the SVG parses, and librsvg and poppler draw the PNG's curve and
// cursor within a pixel; any other name is a PNG.
TEST_F(RenderCliTest, SvgAndPdfOutputsByTheNamesExtension) {
  const std::string log = dir.Path("run");
  WriteLog(log);
  const std::vector<std::string> view = {"--scale", "2",       "--start",  "60",
                                         "--size",  "400x300", "--cursor", "350.5"};
  for (const char* name : {"plot.png", "plot.svg", "plot.PDF", "plot.svg.bak"}) {
    std::vector<std::string> args = {"render", log, "-o", dir.Path(name)};
    args.insert(args.end(), view.begin(), view.end());
    ASSERT_EQ(RunCli(args), 0) << name;
  }
  const QImage png =
      QImage(QString::fromStdString(dir.Path("plot.png"))).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(QImage(QString::fromStdString(dir.Path("plot.svg.bak"))).convertToFormat(QImage::Format_RGB32),
            png);
  std::string error;
  ASSERT_TRUE(testing_support::SvgParses(dir.Path("plot.svg"), &error)) << error;
  EXPECT_EQ(testing_support::ReadFileBytes(dir.Path("plot.PDF")).rfind("%PDF-", 0), 0u);
  const QImage svg = testing_support::SvgPixels(dir.Path("plot.svg"), png.width(), png.height(), &error);
  ASSERT_EQ(svg.size(), png.size()) << error;
  const QImage pdf = testing_support::PdfPixels(dir.Path("plot.PDF"), png.width(), png.height(), &error);
  ASSERT_EQ(pdf.size(), png.size()) << error;
  // Inside the plot's frame, clear of its edges.
  const QRect plot(51, 1, 400 - 52, 300 - QFontMetrics(QFont()).height() - 2);
  for (const QImage& picture : {svg, pdf}) {
    for (const QRgb ink : {qRgb(0, 0, 128), qRgb(0, 128, 0)}) {
      EXPECT_GT(testing_support::CountInk(png, plot, ink), 20);
      EXPECT_TRUE(testing_support::UnmatchedInk(png, picture, plot, ink).empty());
      EXPECT_TRUE(testing_support::UnmatchedInk(picture, png, plot, ink).empty());
    }
  }
}
