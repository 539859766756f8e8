#include "platform/foundation/Dates.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/foundation/testing/WallClock.h"

using namespace foundation;

namespace {

// 2024-03-05 14:07:09.250 UTC, a Tuesday.
const Date kMoment{1709647629.25};

}  // namespace

TEST(DatesTest, FormatsInUtc) {
  struct Case {
    const char* pattern;
    const char* text;
  };
  const Case cases[] = {
      {"dd/MM/yyyy HH:mm", "05/03/2024 14:07"},
      {"HH:mm:ss", "14:07:09"},
      {"MMM d, yyyy", "Mar 5, 2024"},
      {"MMMM d", "March 5"},
      {"EEE, d MMM yy", "Tue, 5 Mar 24"},
      {"EEEE", "Tuesday"},
      {"yyyy-MM-dd'T'HH:mm:ssZ", "2024-03-05T14:07:09+0000"},
      {"yyyy-MM-dd'T'HH:mm:ss.SSSXXX", "2024-03-05T14:07:09.250Z"},
      {"h:mm a", "2:07 PM"},
      {"hh 'o''clock'", "02 o'clock"},
      {"M/d", "3/5"},
      {"ZZZZZ", "Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    DateFormatter formatter(c.pattern);
    EXPECT_EQ(formatter.string(kMoment), c.text);
  }
}

TEST(DatesTest, ParsesWhatItFormats) {
  const char* patterns[] = {"dd/MM/yyyy HH:mm:ss", "MMM d, yyyy HH:mm:ss", "yyyy-MM-dd'T'HH:mm:ssZ",
                            "EEEE d MMMM yyyy h:mm:ss a", "yyyyMMddHHmmss.SSS"};
  for (const char* pattern : patterns) {
    SCOPED_TRACE(pattern);
    DateFormatter formatter(pattern);
    auto parsed = formatter.date(formatter.string(kMoment));
    ASSERT_TRUE(parsed);
    double expected = std::string(pattern).find('S') != std::string::npos ? 1709647629.25 : 1709647629.0;
    EXPECT_DOUBLE_EQ(parsed->secondsSince1970, expected);
  }
}

TEST(DatesTest, ParsingRespectsOffsetsAndRejectsBadText) {
  DateFormatter iso("yyyy-MM-dd'T'HH:mm:ssZ");
  EXPECT_EQ(iso.date("2024-03-05T16:07:09+0200"), Date{1709647629});
  EXPECT_EQ(iso.date("2024-03-05T16:07:09+02:00"), Date{1709647629});
  EXPECT_EQ(iso.date("2024-03-05T09:07:09-05:00"), Date{1709647629});
  EXPECT_EQ(iso.date("2024-03-05T14:07:09Z"), Date{1709647629});

  DateFormatter day("dd/MM/yyyy");
  EXPECT_EQ(day.date("29/02/2024"), Date{1709164800});
  const char* bad[] = {"31/02/2024",  "29/02/2023", "00/01/2024", "01/13/2024", "1/01/2024",
                       "01/01/2024 ", "01-01-2024", "",           "aa/bb/cccc"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(day.date(text));
  }
  EXPECT_FALSE(DateFormatter("HH:mm").date("24:00"));
  EXPECT_FALSE(DateFormatter("MMM d").date("Foo 3"));
  EXPECT_EQ(DateFormatter("MMM d").date("mar 5"), DateFormatter("MM d").date("03 5"));
  EXPECT_EQ(DateFormatter("h a").date("12 AM"), Date{0});
}

TEST(DatesTest, TimeZonesShiftTheFields) {
  auto paris = TimeZone::named("Europe/Paris");
  auto fixed = TimeZone::named("+05:30");
  ASSERT_TRUE(fixed);
  EXPECT_EQ(DateFormatter("HH:mm Z", *fixed).string(kMoment), "19:37 +0530");
  EXPECT_EQ(DateFormatter("HH:mm", TimeZone::fixedOffset(-3600)).string(kMoment), "13:07");
  EXPECT_EQ(DateFormatter("HH:mm", *fixed).date("19:37"), Date{14 * 3600 + 7 * 60});
  EXPECT_FALSE(TimeZone::named("Not/AZone"));
  if (paris) {  // needs tzdata
    EXPECT_EQ(paris->offsetSeconds(kMoment), 3600);
    EXPECT_EQ(paris->offsetSeconds(Date{1720000000}), 7200);  // July: summer time
    EXPECT_EQ(DateFormatter("HH:mm XXX", *paris).string(Date{1720000000}), "11:46 +02:00");
  }
}

TEST(DatesTest, Iso8601RoundTripAndNow) {
  EXPECT_EQ(DateFormatter::iso8601(Date{0}), "1970-01-01T00:00:00Z");
  EXPECT_EQ(DateFormatter::parseIso8601("2024-03-05T14:07:09.250Z"), kMoment);
  EXPECT_EQ(DateFormatter::parseIso8601("2024-03-05T14:07:09"), Date{1709647629});
  EXPECT_FALSE(DateFormatter::parseIso8601("2024-03-05"));
  EXPECT_GT(Date::now(), Date{1700000000});
  EXPECT_EQ(Date::fromMilliseconds(1500).milliseconds(), 1500);
  EXPECT_EQ(DateFormatter("yyyy-MM-dd HH:mm:ss.SSS").string(Date{-0.5}), "1969-12-31 23:59:59.500");
}

TEST(DatesTest, NumberFormatting) {
  struct Case {
    std::string actual;
    const char* expected;
  };
  const Case cases[] = {
      {formatNumber(1234567.5, 2), "1,234,567.50"},
      {formatNumber(1234567.5), "1,234,568"},
      {formatNumber(999), "999"},
      {formatNumber(1000), "1,000"},
      {formatNumber(-1234.5, 1), "-1,234.5"},
      {formatNumber(-0.001, 2), "0.00"},
      {formatNumber(1234567, 0, false), "1234567"},
      {formatNumber(1234.5, NumberStyle{2, true, '.', ','}), "1.234,50"},
      {formatCurrency(1234.5), "$1,234.50"},
      {formatCurrency(-3, "€", 0), "-€3"},
      {formatCurrency(-0.001), "$0.00"},
      {formatPercent(0.456), "46%"},
      {formatPercent(0.4567, 1), "45.7%"},
      {formatCompact(999), "999"},
      {formatCompact(1000), "1K"},
      {formatCompact(1234), "1.2K"},
      {formatCompact(1250000), "1.3M"},  // 1.25 is not exact in binary
      {formatCompact(3400000), "3.4M"},
      {formatCompact(999950), "1M"},
      {formatCompact(2.5e9), "2.5B"},
      {formatCompact(-45600), "-45.6K"},
      {formatCompact(12.5), "12.5"},
      {formatCompact(1234567, 2), "1.23M"},
      {formatClockDuration(3909), "01:05:09"},
      {formatClockDuration(309, false), "05:09"},
      {formatClockDuration(309), "00:05:09"},
      {formatClockDuration(-5), "00:00:00"},
      {formatClockDuration(100 * 3600), "100:00:00"},
      {formatShortDuration(303), "5m 3s"},
      {formatShortDuration(45.9), "45s"},
      {formatShortDuration(3600), "1h"},
      {formatShortDuration(3900), "1h 5m"},
      {formatShortDuration(2 * 86400 + 3 * 3600 + 59), "2d 3h"},
      {formatShortDuration(0), "0s"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(DatesTest, AWallClockOverrideAnswersNowUntilItEnds) {
  double seconds = 1768503600;  // 2026-01-15 19:00 UTC
  {
    foundation::testing::WallClockOverride fixed([&seconds] { return seconds; });
    EXPECT_EQ(Date::now(), Date{1768503600});
    seconds += 90;  // the run's clock moved on
    EXPECT_EQ(Date::now(), Date{1768503690});
    {
      foundation::testing::WallClockOverride inner([] { return 5.0; });
      EXPECT_EQ(Date::now(), Date{5});
    }
    EXPECT_EQ(Date::now(), Date{1768503690});
  }
  const double system = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_NEAR(Date::now().secondsSince1970, system, 60);
}
