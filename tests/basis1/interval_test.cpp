// Intervals from script text, and sampling them.
#include "basis1/interval.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(IntervalTest, ReadsMinimumAndMaximumSeparatedByAComma) {
  struct Case {
    const char *text;
    float start, range;
  } const cases[] = {
      {"2,5", 2, 3},  {"7", 7, 0},    {"", 0, 0},      {nullptr, 0, 0}, {",5", 5, 0},
      {"1,,4", 1, 3}, {"3,1", 3, -2}, {"1,2,3", 1, 1}, {"x,y", 0, 0},   {" 0.5 , 1.5", 0.5f, 1},
  };
  for (const Case &c : cases) {
    const interval_t interval = ReadInterval(c.text);
    EXPECT_FLOAT_EQ(interval.start, c.start) << (c.text ? c.text : "(null)");
    EXPECT_FLOAT_EQ(interval.range, c.range) << (c.text ? c.text : "(null)");
  }
}

TEST(IntervalTest, OnlyTheFirst127BytesAreRead) {
  // The maximum starts at byte 126: only its first digit survives the cut.
  std::string text = std::string(124, '0') + "1,23";
  const interval_t interval = ReadInterval(text.c_str());
  EXPECT_FLOAT_EQ(interval.start, 1);
  EXPECT_FLOAT_EQ(interval.range, 1);
}

float s_lastMin, s_lastMax;
float HighEnd(float flMin, float flMax) {
  s_lastMin = flMin;
  s_lastMax = flMax;
  return flMax;
}

TEST(IntervalTest, RandomValuesComeFromStartPlusZeroToRange) {
  SetIntervalRandomFunc(HighEnd);
  EXPECT_FLOAT_EQ(RandomInterval({2, 3}), 5);
  EXPECT_FLOAT_EQ(s_lastMin, 0);
  EXPECT_FLOAT_EQ(s_lastMax, 3);
  s_lastMax = -1;
  EXPECT_FLOAT_EQ(RandomInterval({7, 0}), 7);
  EXPECT_FLOAT_EQ(s_lastMax, -1); // no draw for an empty range
  SetIntervalRandomFunc(nullptr);

  for (int i = 0; i < 100; ++i) {
    const float value = RandomInterval({10, 4});
    EXPECT_GE(value, 10);
    EXPECT_LE(value, 14);
  }
}

} // namespace
