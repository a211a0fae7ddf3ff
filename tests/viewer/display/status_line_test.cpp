// The status text's three parts never overlap: each is whole or elided.
#include "viewer/core/display/status_line.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "tests/support/gui_app.h"

namespace {

TEST(StatusLine, PartsKeepApartWholeOrShortened) {
  struct Case {
    int width, left, centre, right;
    display::StatusSlots expected;
  } cases[] = {
      // Room for all: each whole, the centre in the middle.
      {800, 200, 100, 300, {200, 350, 100, 300}},
      // The cursor text whole, the start text shortened.
      {500, 300, 0, 240, {250, 250, 0, 240}},
      // The start text short: whole; the cursor text takes the rest.
      {500, 150, 0, 400, {150, 310, 0, 340}},
      // Both long: half each.
      {500, 400, 0, 400, {245, 250, 0, 245}},
      // The centre between, squeezed.
      {500, 200, 200, 200, {200, 210, 80, 200}},
      {0, 10, 10, 10, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " " << c.left << " " << c.centre << " " << c.right);
    const display::StatusSlots s = display::LayOutStatusLine(c.width, c.left, c.centre, c.right, 10);
    EXPECT_EQ(s.left, c.expected.left);
    EXPECT_EQ(s.right, c.expected.right);
    EXPECT_EQ(s.centreWidth, c.expected.centreWidth);
    if (s.centreWidth > 0) {
      EXPECT_EQ(s.centreX, c.expected.centreX);
    }
    // Never overlapping, never beyond the line.
    EXPECT_LE(s.left + (s.left > 0 && s.right > 0 ? 10 : 0) + s.right, std::max(c.width, 0));
    if (s.centreWidth > 0) {
      EXPECT_GE(s.centreX, s.left);
      EXPECT_LE(s.centreX + s.centreWidth, c.width - s.right);
    }
  }
}

// Both texts long in a narrow pane: drawn, the columns between the two slots
// stay blank, the left part starts at the left edge and the right part ends
// at the right one.
// A part given exactly its own width is shown whole; a narrower slot elides.
TEST(StatusLine, PartInItsOwnWidthIsWhole) {
  testing_support::EnsureGuiApp();
  QImage image(10, 10, QImage::Format_RGB32);
  QPainter p(&image);
  const QFontMetrics m = p.fontMetrics();
  for (const char* text : {"Курсор: Время 0:05:00.0   Температура 705.5", "Начало: 16.12.2026 8:30:0",
                           "Курсор: Время 1:02:03.4   Температура 1034.9", "Δt 0:20:00.0   ΔT +745.6"}) {
    const QString part = QString::fromUtf8(text);
    const int width = m.horizontalAdvance(part);
    EXPECT_EQ(display::ShownPart(m, part, width), part) << text;
    EXPECT_EQ(display::ShownPart(m, part, width + 5), part) << text;
    const QString shortened = display::ShownPart(m, part, width / 2);
    EXPECT_LT(shortened.size(), part.size()) << text;
    EXPECT_TRUE(shortened.endsWith(QChar(0x2026))) << text;
  }
}

TEST(StatusLine, DrawnTextsDoNotOverlap) {
  testing_support::EnsureGuiApp();
  const QString left = QStringLiteral("Начало: 5.3.2006 14:7:9 ") + QString(60, QLatin1Char('x'));
  const QString right = QStringLiteral("Курсор: Время 1:02:03.4   Температура 1034.9");
  QImage image(400, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  display::DrawStatusLine(p, image.rect(), left + "\t\t" + right, Qt::black);
  const QFontMetrics m = p.fontMetrics();
  const display::StatusSlots s =
      display::LayOutStatusLine(400, m.horizontalAdvance(left), 0, m.horizontalAdvance(right),
                                m.horizontalAdvance(QStringLiteral("  ")));
  p.end();
  const auto inkIn = [&](int x) {
    for (int y = 0; y < 20; ++y) {
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
    }
    return false;
  };
  ASSERT_GT(400 - s.right - s.left, 0);
  for (int x = s.left; x < 400 - s.right; ++x) EXPECT_FALSE(inkIn(x)) << x;
  bool leftInk = false, rightInk = false;
  for (int x = 0; x < 10; ++x) leftInk = leftInk || inkIn(x);
  for (int x = 385; x < 400; ++x) rightInk = rightInk || inkIn(x);
  EXPECT_TRUE(leftInk);
  EXPECT_TRUE(rightInk);
}

}  // namespace
