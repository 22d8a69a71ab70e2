// Date serials in ISO form, and reading ISO dates.

#include "app/system/iso_date.h"

#include <gtest/gtest.h>

#include "platform/error.h"

namespace corvane {
namespace {

// Serial 0 is 1899-12-30 midnight. For a negative serial the whole part counts days back and the
// fraction is the time on that day, so -1.25 is 06:00 on 12-29. The time rounds to the nearest
// second: 0.4 s before day 1 gives 12-31.
TEST(IsoDate, FormatsSerialsAsWallClockTimes) {
  const std::pair<double, std::string> cases[] = {
      {0.0, "1899-12-30T00:00:00"},
      {46000.5, "2025-12-09T12:00:00"},
      {45351.0, "2024-02-29T00:00:00"},
      {-1.25, "1899-12-29T06:00:00"},
      {1.0 - 0.4 / 86400, "1899-12-31T00:00:00"},  // rounds to the next day
      {-693593.0, "0001-01-01T00:00:00"},
      {2958465.99999, "9999-12-31T23:59:59"},
  };
  for (const auto& [serial, text] : cases) EXPECT_EQ(FormatIsoDateTime(serial), text) << serial;
  // The optional second argument replaces the 'T' between date and time.
  EXPECT_EQ(FormatIsoDateTime(46000.75, ' '), "2025-12-09 18:00:00");
  // The range runs from 0001-01-01 to 9999-12-31 23:59:59. 2958465.9999999 is under 0.01 s before
  // midnight, so it rounds past the end and throws.
  EXPECT_THROW(FormatIsoDateTime(2958466.0), TError);
  EXPECT_THROW(FormatIsoDateTime(2958465.9999999), TError);
  EXPECT_THROW(FormatIsoDateTime(-693594.0), TError);
}

// Only real calendar dates in exact YYYY-MM-DD form are read, with a four-digit year from 0001 and
// two-digit month and day. The result is a whole-day serial, and anything else gives nullopt.
TEST(IsoDate, ReadsExactlyRealDays) {
  EXPECT_EQ(ParseIsoDate("2025-12-09"), 46000.0);
  EXPECT_EQ(ParseIsoDate("2024-02-29"), 45351.0);
  EXPECT_EQ(ParseIsoDate("1899-12-29"), -1.0);
  EXPECT_EQ(ParseIsoDate("0001-01-01"), -693593.0);
  for (const char* bad : {"2023-02-29", "2025-13-01", "2025-00-10", "0000-01-01", "2025-1-09", "2025-12-09 ",
                          "25-12-09", "2025/12/09", "", "2025-12-0x"})
    EXPECT_FALSE(ParseIsoDate(bad).has_value()) << bad;
}

// MomentOfSerial orders negative serials by their real time. -1.25 is 06:00 on day -1, so it comes
// after -1.0 (midnight), while positive serials come back unchanged.
TEST(IsoDate, MomentsOrderSerialsBelowZeroByTheirTime) {
  EXPECT_LT(MomentOfSerial(-1.0), MomentOfSerial(-1.25));
  EXPECT_LT(MomentOfSerial(-1.75), MomentOfSerial(0.0));
  EXPECT_EQ(MomentOfSerial(46000.5), 46000.5);
}

}  // namespace
}  // namespace corvane
