/*
 * Checks the viewer's exports (CSV, PNG, SVG, PDF pictures and printing) against the command-line
 * tool run over the same log folder. The fixture writes a two-file folder, opens it in a shown
 * view, and each test sets the view core's scale, left edge and cursor, then gives the tool the
 * matching arguments and compares the files byte for byte or pixel for pixel. Failures are checked
 * through the scripted prompts, which collect each message the view shows, and through what is
 * left on disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <QPrinter>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "logformat/logformat.h"
#include "platform/cp1251.h"
#include "tests/support/qt_application.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"
#include "tests/support/vector_pictures.h"
#include "tests/tools/solvanta-cli/run_cli.h"
#include "tests/viewer/display/doc_fixture.h"
#include "viewer/core/export/plot_report.h"
#include "viewer/gui/solvanta_view.h"

namespace {

std::string ReadAll(const std::string& path) { return testing_support::ReadFileBytes(path); }

// The view over a log folder of two files, as the monitor writes them.
struct ExportTest : ::testing::Test {
  testing_support::ScopedTimeZone tz{"Europe/Prague"};
  testing_support::CurrentDirGuard cwd;
  testing_support::TempDir temp;
  testing_support::ScriptedPrompts prompts;
  CSolvantaDoc doc;
  std::unique_ptr<CSolvantaView> view;
  std::string folder;

  void SetUp() override {
    folder = temp.Path("run");
    std::filesystem::create_directories(folder);
    std::string first = logformat::HeaderLine(testing_support::kLogStart) + "\r\n";
    // Offsets 0.25, 7.25, ... 294.25: s runs 0 to 294 in steps of 7, so 43 readings.
    for (int s = 0; s < 300; s += 7) first += logformat::ReadingLine(s + 0.25, 900 + s * 0.5) + "\r\n";
    testing_support::WriteFileBytes(folder + "/0000", first);
    // This file starts at 14:12:09, 300 s after the first, so its readings lie at 300, 450.5 and
    // 700 s from the log's start.
    testing_support::WriteFileBytes(folder + "/0001",
                                    logformat::HeaderLine(platform::MakeSystemTime(2006, 3, 5, 14, 12, 9)) +
                                        "\r\n0 1100\r\n150.5 1180.75\r\n400 1020\r\n");
    view = std::make_unique<CSolvantaView>(doc, prompts);
    view->resize(350, 200 + view->ScrollBar()->sizeHint().height());
    view->show();
    // Each test starts from the opened folder; without it every comparison would be against an
    // empty view.
    ASSERT_TRUE(view->OpenFolder(folder));
  }

  // Runs the command-line tool with the leak suppressions, records a non-zero exit with its error
  // output as a failure, and returns its standard output.
  std::string Cli(std::vector<std::string> args) {
    // Under the address sanitizer: fontconfig's cache, never freed, is no leak of ours.
    const std::string suppressions = temp.Path("lsan.supp");
    testing_support::WriteFileBytes(suppressions, "leak:libfontconfig.so\n");
    const testing_support::CliRun run =
        testing_support::RunSolvantaCli(args, "", {{"LSAN_OPTIONS", "suppressions=" + suppressions}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  }
};

}  // namespace

TEST_F(ExportTest, TheWholeLogsCsvIsTheCommandLines) {
  ASSERT_TRUE(view->ExportCsv(temp.Path("view.csv"), false));
  Cli({"csv", folder, "-o", temp.Path("cli.csv")});
  const std::string csv = ReadAll(temp.Path("view.csv"));
  EXPECT_EQ(csv, ReadAll(temp.Path("cli.csv")));
  // One header line, 43 readings of the first file and 3 of the second: 47 lines.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 43 + 3);
}

TEST_F(ExportTest, TheVisibleCsvHoldsTheLinesWithinThePlotsSpan) {
  // 200 s to 500 s from the start: readings at 203.25 ... 294.25 and 300, 450.5.
  view->Core().mViewStart += 200;
  ASSERT_TRUE(view->ExportCsv(temp.Path("span.csv"), true));
  const std::string whole = Cli({"csv", folder});
  std::vector<std::string> lines;
  // Splits the tool's output keeping each line's newline, so joining the lines gives back the
  // file's bytes.
  for (size_t at = 0, next; at < whole.size(); at = next + 1) {
    next = whole.find('\n', at);
    lines.push_back(whole.substr(at, next - at + 1));
  }
  // The header, then readings 29 to 43 of the first file and two of the second.
  std::string expected = lines[0];
  // lines[30] holds reading 29 (203.25 s) and lines[43] reading 42 (294.25 s); lines[44] and
  // lines[45] are the second file's 300 and 450.5 s, while 700 s lies past 500 and is left out.
  for (size_t i = 1 + 29; i < 1 + 43 + 2; ++i) expected += lines[i];
  EXPECT_EQ(ReadAll(temp.Path("span.csv")), expected);
}

TEST_F(ExportTest, ThePictureIsTheCommandLinesRenderOfTheSameView) {
  view->ScaleDialog().mScaleIndex = 2;
  view->Core().AfterScaleDialog();
  view->Core().mViewStart += 60;
  view->Core().mCursorDT = 250.5;
  ASSERT_TRUE(view->ExportPicture(temp.Path("view.png")));
  const QSize client = view->ClientArea()->size();
  // The tool gets the same scale index, left edge, cursor and the client area's size, so both draw
  // the same picture.
  Cli({"render", folder, "-o", temp.Path("cli.png"), "--scale", "2", "--start", "60", "--size",
       std::to_string(client.width()) + "x" + std::to_string(client.height()), "--cursor", "250.5"});
  const QImage exported(QString::fromStdString(temp.Path("view.png")));
  const QImage cli(QString::fromStdString(temp.Path("cli.png")));
  ASSERT_FALSE(exported.isNull());
  EXPECT_EQ(exported.size(), cli.size());
  // Converting both to RGB32 compares the pixels whatever format each image was stored in.
  EXPECT_TRUE(exported.convertToFormat(QImage::Format_RGB32) == cli.convertToFormat(QImage::Format_RGB32));
}

TEST_F(ExportTest, ThePictureWithAReferenceRunIsTheCommandLinesToo) {
  // The log laid over itself: its curve covers the reference's, the pane reads 0.
  ASSERT_TRUE(view->CompareWith(folder, {false, 0}));
  view->Core().mCursorDT = 250.5;
  ASSERT_TRUE(view->ExportPicture(temp.Path("view.png")));
  const QSize client = view->ClientArea()->size();
  Cli({"render", folder, "-o", temp.Path("cli.png"), "--size",
       std::to_string(client.width()) + "x" + std::to_string(client.height()), "--cursor", "250.5",
       "--compare", folder});
  const QImage exported(QString::fromStdString(temp.Path("view.png")));
  const QImage cli(QString::fromStdString(temp.Path("cli.png")));
  ASSERT_FALSE(exported.isNull());
  EXPECT_TRUE(exported.convertToFormat(QImage::Format_RGB32) == cli.convertToFormat(QImage::Format_RGB32));
}

TEST_F(ExportTest, AFileThatCannotBeWrittenIsReported) {
  const std::string missing = temp.Path("no/such/folder/x.csv");
  EXPECT_FALSE(view->ExportCsv(missing, false));
  EXPECT_FALSE(view->ExportPicture(temp.Path("no/such/folder/x.png")));
  // One message for each failed export.
  ASSERT_EQ(prompts.All().size(), 2u);
  EXPECT_NE(prompts.All()[0].text.find(missing), std::string::npos);
  EXPECT_EQ(prompts.All()[0].caption, "Solvanta");
}

// An export is whole or absent: on a full disk (a 64 KiB tmpfs) the file
// that was there keeps its bytes and nothing is left beside it; a FIFO is
// refused at once, with nothing written into it.
TEST_F(ExportTest, AFailedExportLeavesTheOldFile) {
  const std::string out = temp.Path("out");
  std::filesystem::create_directory(out);
  // Opening a FIFO for writing with no reader blocks, so an export that tried to write into it
  // would hang the test.
  ASSERT_EQ(::mkfifo((out + "/fifo").c_str(), 0600), 0);
  EXPECT_FALSE(view->ExportCsv(out + "/fifo", false));
  EXPECT_FALSE(view->ExportPicture(out + "/fifo"));
  EXPECT_EQ(prompts.All().size(), 2u);
  std::filesystem::remove(out + "/fifo");

  testing_support::SmallDisk disk(out, 64 * 1024);
  if (!disk.ok()) GTEST_SKIP() << "no tmpfs can be mounted here: " << disk.why();
  // Two 20000-byte files take most of the 64 KiB; the ballast fills what is left, so no new export
  // can fit.
  const std::string old(20000, 'x');
  testing_support::WriteFileBytes(out + "/old.csv", old);
  testing_support::WriteFileBytes(out + "/old.png", old);
  testing_support::Ballast ballast(out + "/ballast");
  ballast.Fill();
  EXPECT_FALSE(view->ExportCsv(out + "/old.csv", false));
  EXPECT_FALSE(view->ExportPicture(out + "/old.png"));
  EXPECT_EQ(ReadAll(out + "/old.csv"), old);
  EXPECT_EQ(ReadAll(out + "/old.png"), old);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(out)) names.push_back(e.path().filename());
  // Directory order is unspecified; sorting makes the listing comparable, and only the three names
  // show no temporary file was left.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ballast", "old.csv", "old.png"}));
}

// The picture's format follows the name: the SVG is the one the command line
// draws for the same view, the PDF a page that poppler draws with the curve.
TEST_F(ExportTest, SvgAndPdfByTheNamesExtension) {
  view->ScaleDialog().mScaleIndex = 2;
  view->Core().AfterScaleDialog();
  view->Core().mCursorDT = 250.5;
  ASSERT_TRUE(view->ExportPicture(temp.Path("view.svg")));
  // The upper-case extension checks that the format is chosen from the name regardless of case.
  ASSERT_TRUE(view->ExportPicture(temp.Path("view.PDF")));
  const QSize client = view->ClientArea()->size();
  Cli({"render", folder, "-o", temp.Path("cli.svg"), "--scale", "2", "--size",
       std::to_string(client.width()) + "x" + std::to_string(client.height()), "--cursor", "250.5"});
  EXPECT_EQ(ReadAll(temp.Path("view.svg")), ReadAll(temp.Path("cli.svg")));
  std::string error;
  EXPECT_TRUE(testing_support::SvgParses(temp.Path("view.svg"), &error)) << error;

  // rfind at position 0 is a starts-with test for the PDF signature.
  EXPECT_EQ(ReadAll(temp.Path("view.PDF")).rfind("%PDF-", 0), 0u);
  ASSERT_TRUE(view->ExportPicture(temp.Path("view.png")));
  // The PNG export gives the picture's pixel size, at which the PDF page is then drawn.
  const QSize size = QImage(QString::fromStdString(temp.Path("view.png"))).size();
  const QImage page = testing_support::PdfPixels(temp.Path("view.PDF"), size.width(), size.height(), &error);
  ASSERT_FALSE(page.isNull()) << error;
  EXPECT_GT(testing_support::CountInk(page, page.rect(), qRgb(0, 0, 128)), 50);
  EXPECT_GT(testing_support::CountInk(page, page.rect(), qRgb(0, 128, 0)), 20);
}

// File › Print into a PDF file through the printer, no dialog: the page
// names the folder, its comment, the span and the status text, and shows the
// plot; a file that cannot be written is reported and nothing is left.
TEST_F(ExportTest, PrintingIntoAPdfFile) {
  testing_support::WriteFileBytes(folder + "/dirinfo", platform::Utf8ToCp1251("Печь 3\r\nобразец A"));
  // 100 s from the start, which the status text shows as 0:01:40.0.
  view->Core().mCursorDT = 100;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setOutputFileName(QString::fromStdString(temp.Path("print.pdf")));
  ASSERT_TRUE(view->Print(printer));
  EXPECT_TRUE(prompts.All().empty());

  std::string error;
  const std::string words = testing_support::PdfText(temp.Path("print.pdf"), &error);
  ASSERT_FALSE(words.empty()) << error;
  const int64_t left = view->Core().mViewStart;
  // The span runs from the left edge to five divisions later.
  const std::string span = viewer_export::SpanText(left, left + 5 * view->Core().mSecPerDiv);
  ASSERT_FALSE(span.empty());
  for (const std::string& expected :
       {"Папка журнала: " + folder, std::string("Комментарий: Печь 3"), std::string("образец A"),
        "Время: " + span, std::string("Начало: 5.3.2006 14:7:9"), std::string("Курсор: Время 0:01:40.0")}) {
    EXPECT_NE(words.find(expected), std::string::npos) << expected << "\n" << words;
  }
  const QImage page = testing_support::PdfPixels(temp.Path("print.pdf"), 1169, 826, &error);
  ASSERT_FALSE(page.isNull()) << error;
  EXPECT_GT(testing_support::CountInk(page, page.rect(), qRgb(0, 0, 128)), 200);

  printer.setOutputFileName(QString::fromStdString(temp.Path("no/such/folder/print.pdf")));
  EXPECT_FALSE(view->Print(printer));
  ASSERT_EQ(prompts.All().size(), 1u);
  EXPECT_NE(prompts.All()[0].text.find("no/such/folder/print.pdf"), std::string::npos);
  // A failed print leaves behind no folder it might have created.
  EXPECT_FALSE(std::filesystem::exists(temp.Path("no")));
}
