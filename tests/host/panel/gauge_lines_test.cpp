// Gauge lines pasted or typed, read one by one: each that parses, and why each other does not.
#include "host/panel/gauge_lines.h"

#include <gtest/gtest.h>

#include "host/basics/error.h"

namespace {

TEST(GaugeLines, EachLineReadAloneAndTheRestReadPast) {
  const std::vector<host::ReadGaugeLine> read = host::read_gauge_lines(
      "[Window00]\r\nsize_mm=100,50\r\n// a comment\r\n\r\n"
      "gauge00=zep_k_throttle!zep_k_throttle, 10, 20\r\n"
      "  Gauge12 = a!b, -3, 4, 50  // kept\n"
      "gauge02=zep_k_throttle, 10\n"
      "gauge03=a!b, 1, 99999\n"
      "ident=MAIN");
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read[0].line, 5);
  EXPECT_EQ(read[0].gauge->module, "zep_k_throttle");
  EXPECT_EQ(read[0].gauge->x, 10);
  EXPECT_EQ(read[1].line, 6);
  EXPECT_EQ(read[1].gauge->x, -3);
  EXPECT_EQ(read[1].gauge->width, 50);
  // The place in the pasted text is kept in ReadGaugeLine::line, not in the gauge itself.
  EXPECT_EQ(read[1].gauge->line, 0);
  EXPECT_EQ(read[2].error, "expected module!gauge, x, y[, w[, h]]");
  EXPECT_FALSE(read[2].gauge);
  EXPECT_EQ(read[3].error, "y 99999 is out of range (-16384 to 16384)");
  // The reader of a single line throws where read_gauge_lines stores an error.
  EXPECT_THROW(host::read_gauge_line("size_mm=1,2"), host::HostError);
}

}  // namespace
