// The plot as SVG and PDF beside the PNG, and the printed page, as outside
// programs read them: librsvg and poppler draw the vector pictures, which
// must show the PNG's curve, grid and cursors within a pixel.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/gui_app.h"
#include "tests/support/temp_dir.h"
#include "tests/support/vector_pictures.h"
#include "tests/viewer/display/doc_fixture.h"
#include "viewer/core/display/time_scales.h"
#include "viewer/core/export/picture_file.h"
#include "viewer/core/export/plot_report.h"

namespace {

using testing_support::TempDir;
using viewer_export::PictureFormat;

constexpr QRgb kCurve = qRgb(0, 0, 128);
constexpr QRgb kCursor = qRgb(0, 128, 0);
constexpr QRgb kCursorB = qRgb(176, 0, 0);

// A wave with a steep rise, a reading every 2 s for ten minutes.
std::vector<std::pair<double, double>> Wave() {
  std::vector<std::pair<double, double>> readings;
  for (int i = 0; i < 300; ++i) {
    const double t = i * 2.0;
    readings.emplace_back(t, 1000 + 300 * std::sin(t / 40.0) + (t > 200 && t < 230 ? (t - 200) * 20 : 0));
  }
  return readings;
}

std::string SvgMismatch(const QImage& png, const QImage& other, const QRect& area, QRgb ink) {
  const auto a = testing_support::UnmatchedInk(png, other, area, ink);
  const auto b = testing_support::UnmatchedInk(other, png, area, ink);
  if (a.empty() && b.empty()) return {};
  const QPoint at = a.empty() ? b.front() : a.front();
  return std::to_string(a.size()) + " pixels only in the PNG, " + std::to_string(b.size()) +
         " only in the other, first at " + std::to_string(at.x()) + "," + std::to_string(at.y());
}

// A grey or black pixel, darker than the half of a line across two pixels.
bool Dark(QRgb p) {
  return std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) < 40 &&
         qGray(p) < 160;
}

// Where the plot area holds a dark line across most of it, columns or rows:
// the grid. A line that a renderer spreads over two pixels is one line, at
// the first of them.
std::vector<int> GridLines(const QImage& image, const QRect& plot, bool vertical) {
  std::vector<int> lines;
  const int outer = vertical ? plot.width() : plot.height();
  const int inner = vertical ? plot.height() : plot.width();
  bool previous = false;
  for (int i = 0; i < outer; ++i) {
    int dark = 0;
    for (int j = 0; j < inner; ++j) {
      const QPoint p =
          vertical ? QPoint(plot.left() + i, plot.top() + j) : QPoint(plot.left() + j, plot.top() + i);
      dark += Dark(image.pixel(p));
    }
    const bool line = dark * 10 > inner * 7;
    if (line && !previous) lines.push_back((vertical ? plot.left() : plot.top()) + i);
    previous = line;
  }
  return lines;
}

std::string Squeezed(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\t'; });
  return text;
}

struct PictureFileTest : ::testing::Test {
  testing_support::ScopedTimeZone tz{"Europe/Prague"};
  TempDir temp;
  CSolvantaDoc doc;
  viewer_export::PlotOptions options;

  void SetUp() override {
    testing_support::EnsureGuiApp();
    testing_support::FillDoc(doc, Wave());
    options.width = 800;
    options.height = 260;
    options.scale = 1;  // 60 s a division: five minutes shown
    options.start = 30;
    options.cursor = 150.5;
    options.cursorB = 250;
  }

  std::string Write(const std::string& name, PictureFormat format) {
    const viewer_export::PictureFile file = viewer_export::MakePictureFile(doc, options, format);
    EXPECT_FALSE(file.error.has_value());
    EXPECT_FALSE(file.bytes.isEmpty());
    const std::string path = temp.Path(name);
    testing_support::WriteFileBytes(path, file.bytes.toStdString());
    return path;
  }
};

}  // namespace

TEST(PictureFormat, FollowsTheNamesExtension) {
  const std::pair<const char*, PictureFormat> cases[] = {
      {"plot.svg", PictureFormat::Svg},  {"/a/b/PLOT.SVG", PictureFormat::Svg}, {"x.Pdf", PictureFormat::Pdf},
      {"plot.png", PictureFormat::Png},  {"plot", PictureFormat::Png},          {"svg", PictureFormat::Png},
      {"a.svg.png", PictureFormat::Png}, {"a.pdf/", PictureFormat::Png},        {"", PictureFormat::Png}};
  for (const auto& [name, format] : cases) EXPECT_EQ(viewer_export::PictureFormatFor(name), format) << name;
}

TEST_F(PictureFileTest, SvgAndPdfShowThePngsCurveGridCursorsAndTexts) {
  const QImage png = viewer_export::RenderPlot(doc, options).image;
  const QSize size = png.size();
  const int labelRows = QFontMetrics(QGuiApplication::font()).height();
  // The plot inside its frame, clear of the labels and of the edges where a
  // line may be clipped on one side of a pixel and not on the other.
  const QRect plot(display::kLeftMargin + 1, 1, options.width - display::kLeftMargin - 2,
                   options.height - labelRows - 2);
  ASSERT_GT(testing_support::CountInk(png, plot, kCurve), 300);
  ASSERT_GT(testing_support::CountInk(png, plot, kCursor), 100);
  ASSERT_GT(testing_support::CountInk(png, plot, kCursorB), 50);

  const std::string svg = Write("plot.svg", PictureFormat::Svg);
  const std::string pdf = Write("plot.pdf", PictureFormat::Pdf);
  std::string error;
  ASSERT_TRUE(testing_support::SvgParses(svg, &error)) << error;
  const QImage fromSvg = testing_support::SvgPixels(svg, size.width(), size.height(), &error);
  ASSERT_EQ(fromSvg.size(), size) << error;
  const QImage fromPdf = testing_support::PdfPixels(pdf, size.width(), size.height(), &error);
  ASSERT_EQ(fromPdf.size(), size) << error;

  const std::vector<int> columns = GridLines(png, plot, true);
  const std::vector<int> rows = GridLines(png, plot, false);
  ASSERT_EQ(columns.size(), 5u);
  ASSERT_EQ(rows.size(), 4u);
  for (const auto& [name, picture] : {std::pair{"SVG", fromSvg}, std::pair{"PDF", fromPdf}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(SvgMismatch(png, picture, plot, kCurve), "") << "the curve";
    EXPECT_EQ(SvgMismatch(png, picture, plot, kCursor), "") << "the cursor";
    EXPECT_EQ(SvgMismatch(png, picture, plot, kCursorB), "") << "the second cursor";
    const std::vector<int> theirColumns = GridLines(picture, plot, true);
    const std::vector<int> theirRows = GridLines(picture, plot, false);
    ASSERT_EQ(theirColumns.size(), columns.size());
    ASSERT_EQ(theirRows.size(), rows.size());
    for (size_t i = 0; i < columns.size(); ++i) EXPECT_LE(std::abs(theirColumns[i] - columns[i]), 1);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_LE(std::abs(theirRows[i] - rows[i]), 1);
    // What the plot clips stays off the time labels' rows.
    const QRect labels(display::kLeftMargin, plot.bottom() + 3, options.width - display::kLeftMargin,
                       options.height - plot.bottom() - 3);
    for (const QRgb ink : {kCurve, kCursor, kCursorB})
      EXPECT_EQ(testing_support::CountInk(picture, labels, ink), 0);
  }

  // The texts are text: labels, the axis caption and the status band (the
  // readers split and space them in their own ways).
  const std::string svgText = Squeezed(testing_support::SvgText(svg));
  const std::string pdfText = Squeezed(testing_support::PdfText(pdf, &error));
  ASSERT_FALSE(pdfText.empty()) << error;
  for (const char* text : {"T.,гр.С.", "00:01:00", "00:05:00", "Начало:", "Курсор:Время0:02:30.5"}) {
    EXPECT_NE(svgText.find(text), std::string::npos) << text << "\n" << svgText;
    EXPECT_NE(pdfText.find(text), std::string::npos) << text << "\n" << pdfText;
  }
}

TEST_F(PictureFileTest, AnEmptyLogStillGivesPictures) {
  doc.ClearSeries();
  doc.m_headerText.clear();
  const std::string svg = Write("empty.svg", PictureFormat::Svg);
  const std::string pdf = Write("empty.pdf", PictureFormat::Pdf);
  std::string error;
  EXPECT_TRUE(testing_support::SvgParses(svg, &error)) << error;
  const QSize size = viewer_export::RenderPlot(doc, options).image.size();
  EXPECT_EQ(testing_support::PdfPixels(pdf, size.width(), size.height(), &error).size(), size) << error;
  EXPECT_NE(testing_support::PdfText(pdf).find("Ready"), std::string::npos);
}

// A landscape A4 page: the folder, the comment and the span above the plot,
// the status text in its band, the curve drawn.
TEST_F(PictureFileTest, TheReportPageNamesTheFolderCommentAndSpan) {
  const std::string path = temp.Path("report.pdf");
  {
    QPdfWriter pdf(QString::fromStdString(path));
    pdf.setResolution(600);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                  QPageLayout::Millimeter));
    QPainter painter(&pdf);
    const QRect page(QPoint(0, 0), pdf.pageLayout().paintRectPixels(pdf.resolution()).size());
    viewer_export::ReportText text;
    text.folder = "/home/lab/logs/печь 3";
    // A comment far longer than a page: only its first lines are printed.
    text.comment = "Образец А, нагрев до 1300\n";
    for (int i = 0; i < 400; ++i) text.comment += "строка " + std::to_string(i) + "\n";
    text.comment += "последняя";
    EXPECT_FALSE(viewer_export::PaintReport(painter, page, doc, options, text).has_value());
  }
  std::string error;
  const std::string words = testing_support::PdfText(path, &error);
  ASSERT_FALSE(words.empty()) << error;
  // Five minutes from 30 s after the start, 14:07:09 local time.
  for (const char* expected :
       {"Папка журнала: /home/lab/logs/печь 3", "Комментарий: Образец А, нагрев до 1300",
        "Время: 05.03.2006 14:07:39 \u2013 05.03.2006 14:12:39", "Начало: 5.3.2006 14:7:9",
        "Курсор: Время 0:02:30.5", "строка 1\n"}) {
    EXPECT_NE(words.find(expected), std::string::npos) << expected << "\n" << words.substr(0, 600);
  }
  EXPECT_EQ(words.find("последняя"), std::string::npos);
  EXPECT_EQ(words.find("строка 399"), std::string::npos);
  const QImage page = testing_support::PdfPixels(path, 1169, 826, &error);
  ASSERT_FALSE(page.isNull()) << error;
  EXPECT_GT(testing_support::CountInk(page, page.rect(), kCurve), 500);
  EXPECT_GT(testing_support::CountInk(page, page.rect(), kCursor), 100);
}
