#include "monitor/core/acquisition/frame_decoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "logformat/logformat.h"

namespace monitor {

namespace {

using platform::MakeSystemTime;
using platform::SystemTime;

// One step of a byte stream: the bytes, and the clock while they arrive.
struct Chunk {
  std::string bytes;
  int second;  // the clock shows 12:00:<second>
};

struct Emitted {
  double temperature;
  int stampSecond;
};

struct Case {
  const char* name;
  std::vector<Chunk> input;
  std::vector<Emitted> expected;
};

SystemTime At(int second) { return MakeSystemTime(2024, 3, 5, 12, 0, second, 250); }

class FrameDecoderCases : public ::testing::TestWithParam<Case> {};

TEST_P(FrameDecoderCases, DecodesStream) {
  const Case& c = GetParam();
  FrameDecoder decoder;
  platform::ManualClock clock;
  std::vector<Reading> out;
  for (const Chunk& chunk : c.input) {
    clock.Set(At(chunk.second));
    for (char ch : chunk.bytes) {
      if (auto r = decoder.Feed(static_cast<uint8_t>(ch), clock)) out.push_back(*r);
    }
  }
  ASSERT_EQ(out.size(), c.expected.size());
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_DOUBLE_EQ(out[i].temperature, c.expected[i].temperature) << i;
    EXPECT_EQ(out[i].time, At(c.expected[i].stampSecond)) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameDecoderCases,
    ::testing::Values(
        // The stamp is the time of the "#", not of the last digit.
        Case{"Plain", {{"#", 1}, {"2D2A0000", 2}}, {{883.0, 1}}},
        Case{"LowerCaseAndIgnoredSecondField", {{"#2d2f1234", 0}}, {{883.5, 0}}},
        Case{"Zero", {{"#0AAC0000", 0}}, {{0.0, 0}}}, Case{"RawZero", {{"#00000000", 0}}, {{-273.2, 0}}},
        Case{"RawMax", {{"#FFFF0000", 0}}, {{6280.3, 0}}},
        Case{"HashRestartsFrame", {{"#2D2A000", 1}, {"#0AAC0000", 2}}, {{0.0, 2}}},
        Case{"BlankBreaksFrame", {{"#2D2A 0000", 0}, {"00000000", 1}}, {}},
        Case{"LetterBreaksFrame", {{"#2D2G00000", 0}, {"#0AAC0000", 3}}, {{0.0, 3}}},
        Case{"SilenceInsideKeepsStamp", {{"#2D2A00", 1}, {"", 9}, {"00", 9}}, {{883.0, 1}}},
        Case{"GarbageBetweenFrames", {{"\r\nxZ#2D2A0000\r\n12x\xff#0AAC0000Z", 0}}, {{883.0, 0}, {0.0, 0}}},
        Case{"DigitsWithoutHashIgnored", {{"2D2A00000AAC0000", 0}}, {}},
        Case{"BackToBack", {{"#2D2A0000#0AAC0000#00000000", 4}}, {{883.0, 4}, {0.0, 4}, {-273.2, 4}}},
        Case{"NinthDigitStartsNothing", {{"#2D2A00000", 0}, {"AAC0000", 0}}, {{883.0, 0}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(FrameDecoder, RawValuesToTemperatures) {
  // Tenths of a kelvin: raw 2732 is 0 degrees; the range is unsigned, with
  // no wrap at 0x8000. The text is what a data file holds for the reading.
  const struct {
    const char* digits;
    double temperature;
    const char* text;
  } cases[] = {
      {"0000", -273.2, "-273.2"}, {"0AAB", -0.1, "-0.1"},     {"0AAC", 0.0, "0"},
      {"0aad", 0.1, "0.1"},       {"2D2A", 883.0, "883"},     {"2D2F", 883.5, "883.5"},
      {"3F06", 1340.2, "1340.2"}, {"7FFF", 3003.5, "3003.5"}, {"8000", 3003.6, "3003.6"},
      {"FFFF", 6280.3, "6280.3"},
  };
  const platform::ManualClock clock(At(0));
  for (const auto& c : cases) {
    FrameDecoder decoder;
    std::optional<Reading> r;
    for (char ch : "#" + std::string(c.digits) + "0000") r = decoder.Feed(static_cast<uint8_t>(ch), clock);
    ASSERT_TRUE(r.has_value()) << c.digits;
    EXPECT_DOUBLE_EQ(r->temperature, c.temperature) << c.digits;
    EXPECT_EQ(logformat::FormatG6(r->temperature), c.text) << c.digits;
  }
}

// The local time is worked out once a frame, not once a byte.
TEST(FrameDecoder, ReadsTheClockOnlyWhenAFrameStarts) {
  struct CountingClock : platform::LocalClock {
    mutable int reads = 0;
    SystemTime Now() const override {
      ++reads;
      return At(0);
    }
  } clock;
  FrameDecoder decoder;
  for (char ch : std::string("#2D2A0000 12\r\n#0AAC0000#12")) decoder.Feed(static_cast<uint8_t>(ch), clock);
  EXPECT_EQ(clock.reads, 3);
}

}  // namespace

}  // namespace monitor
