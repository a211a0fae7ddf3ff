// The viewer's plot on a screen at 200 %.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <vector>

#include "tests/support/hidpi_compare.h"
#include "tests/support/qt_application.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_prompts.h"
#include "tests/viewer/display/doc_fixture.h"
#include "viewer/gui/solvanta_view.h"

namespace {

using testing_support::ExpectSharpWithTheSameGeometry;

// Draws the plot twice, grabbed at ratio 2 and painted by Core().Paint into a ratio-1 image of the
// same size, and has the helper compare the two.
TEST(HighDpi, ViewersPlotPaintsAtTheScreensPixelDensity) {
  testing_support::ScopedTimeZone tz{"UTC"};
  testing_support::ScriptedPrompts prompts;
  CSolvantaDoc doc;
  CSolvantaView view(doc, prompts);
  std::vector<std::pair<double, double>> readings;
  // A reading every 2 s for 1200 s; integer s/90 steps 300 degrees every 90 s on a ramp, e.g. s=90
  // gives 1222.5 and s=180 gives 945.
  for (int s = 0; s <= 1200; s += 2) readings.emplace_back(s, 900 + 300 * ((s / 90) % 2) + s / 4.0);
  view.SetOpenDialog([&](CSolvantaDoc& d) {
    testing_support::FillDoc(d, readings);
    return true;
  });
  // Adds the bar's height so the client area keeps 400 rows.
  view.resize(600, 400 + view.ScrollBar()->sizeHint().height());
  view.show();
  QApplication::processEvents();
  view.OnOpenDir();
  // A cursor at 300 s puts it in both images.
  view.Core().mCursorDT = 300;
  ASSERT_EQ(view.ClientArea()->devicePixelRatioF(), 2.0) << testing_support::kScreenAt200Percent;
  const QImage two = view.ClientArea()->grab().toImage();

  QImage one(view.ClientArea()->size(), QImage::Format_RGB32);
  {
    QPainter painter(&one);
    ASSERT_TRUE(view.Core().Paint(painter, one.width(), one.height()));
  }
  ExpectSharpWithTheSameGeometry(one, two);
}

}  // namespace
