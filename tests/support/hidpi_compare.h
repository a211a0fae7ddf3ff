#pragma once
#include <gtest/gtest.h>

#include <QHash>
#include <QImage>
#include <cstdlib>
#include <vector>

// A picture painted on a screen at 200 % against the same picture painted at
// 100 %. A test program that includes this runs on such a screen: it sets
// QT_SCALE_FACTOR=2 before the application object is made.
namespace testing_support {

inline const bool kScreenAt200Percent = (setenv("QT_SCALE_FACTOR", "2", 1), true);

struct Comparison {
  int inked = 0;      // 2x2 blocks of the sharp picture with anything drawn
  int varying = 0;    // of those, blocks whose four pixels are not all the same
  int misplaced = 0;  // inked pixels of either picture with no ink near them in the other
};

inline QRgb MostCommon(const QImage& image) {
  QHash<QRgb, int> count;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ++count[image.pixel(x, y)];
  }
  QRgb best = 0;
  for (auto it = count.cbegin(); it != count.cend(); ++it) {
    if (it.value() > count.value(best)) best = it.key();
  }
  return best;
}

// one: w x h pixels at ratio 1; two: 2w x 2h pixels at ratio 2. Ink is any
// colour but the background; "near" is within one logical pixel.
inline Comparison Compare(const QImage& one, const QImage& two) {
  const int w = one.width(), h = one.height();
  const QRgb background = MostCommon(one);
  std::vector<char> inkOne(static_cast<size_t>(w * h)), inkTwo(static_cast<size_t>(w * h));
  Comparison c;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const QRgb b[4] = {two.pixel(2 * x, 2 * y), two.pixel(2 * x + 1, 2 * y), two.pixel(2 * x, 2 * y + 1),
                         two.pixel(2 * x + 1, 2 * y + 1)};
      const bool inked = b[0] != background || b[1] != background || b[2] != background || b[3] != background;
      inkTwo[static_cast<size_t>(y * w + x)] = inked;
      inkOne[static_cast<size_t>(y * w + x)] = one.pixel(x, y) != background;
      if (!inked) continue;
      ++c.inked;
      if (b[0] != b[1] || b[0] != b[2] || b[0] != b[3]) ++c.varying;
    }
  }
  auto near = [&](const std::vector<char>& ink, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < w && ny < h && ink[static_cast<size_t>(ny * w + nx)]) return true;
      }
    }
    return false;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y * w + x);
      if ((inkOne[i] && !near(inkTwo, x, y)) || (inkTwo[i] && !near(inkOne, x, y))) ++c.misplaced;
    }
  }
  return c;
}

// Sharp, not pixel-doubled, and drawn where the 100 % picture has it. The
// text is hinted for its size, so its glyphs drift by a pixel or two along
// a line: a few per cent of the ink may lie apart; a picture drawn at the
// wrong scale or offset misses by far more.
inline void ExpectSharpWithTheSameGeometry(const QImage& one, const QImage& two) {
  ASSERT_EQ(two.size(), one.size() * 2);
  if (const char* dump = std::getenv("QUORREL_DUMP_HIDPI")) {
    one.save(QString::fromLocal8Bit(dump) + QStringLiteral("-1.png"));
    two.save(QString::fromLocal8Bit(dump) + QStringLiteral("-2.png"));
  }
  const Comparison c = Compare(one, two);
  ASSERT_GT(c.inked, 1000) << "too little drawn to compare";
  EXPECT_GT(c.varying, c.inked / 10) << c.varying << " of " << c.inked << " inked blocks vary";
  EXPECT_LT(c.misplaced, c.inked / 20) << c.misplaced << " misplaced of " << c.inked;
}

}  // namespace testing_support
