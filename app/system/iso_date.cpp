/*
 * Converts between date serials and ISO 8601 text. Formatting rounds the serial's moment to whole
 * seconds, floor-divides it into a day and a second of day, and turns the day into a calendar date
 * with std::chrono. Parsing checks each digit and counts the days from the same origin.
 */
#include "app/system/iso_date.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/error.h"

namespace corvane {

namespace {

constexpr char kInvalidDateValue[] = "Invalid date value.";
constexpr double kFirstSerial = -693593.0;  // 1 January 0001
constexpr double kLastSerial = 2958465.0;   // 31 December 9999
constexpr std::int64_t kMillisecondsPerDay = 86400000;

std::chrono::sys_days DayZero() {
  using namespace std::chrono;
  return sys_days{year{1899} / December / 30};
}

}  // namespace

double MomentOfSerial(double serial) {
  const double day = std::trunc(serial);
  // Example: -1.25 has day -1 and fraction 0.25, giving -0.75, which lies between -1 and 0.
  return day + std::fabs(serial - day);
}

std::string FormatIsoDateTime(double serial, char separator) {
  using namespace std::chrono;
  const double moment = MomentOfSerial(serial);
  if (!std::isfinite(moment) || moment < kFirstSerial || moment >= kLastSerial + 1)
    throw TError(kInvalidDateValue);
  // Rounded to whole seconds first, so that 14:05:09 is not shown as 14:05:08.
  const std::int64_t seconds = std::llround(moment * (kMillisecondsPerDay / 1000));
  // Floors toward minus infinity: the moment -0.75 is -64800 seconds, so days is -1 and
  // secondOfDay is 21600, 06:00 on the day before the origin.
  const std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  // The last second of 9999 may round into the year 10000.
  if (days > static_cast<std::int64_t>(kLastSerial)) throw TError(kInvalidDateValue);
  const std::int64_t secondOfDay = seconds - days * 86400;
  const year_month_day date{DayZero() + std::chrono::days{days}};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u%c%02d:%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), separator,
                static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                static_cast<int>(secondOfDay % 60));
  return text;
}

std::optional<double> ParseIsoDate(std::string_view text) {
  using namespace std::chrono;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p)
    for (std::size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (text[i] - '0');
    }
  const year_month_day date{year{parts[0]}, month{static_cast<unsigned>(parts[1])},
                            day{static_cast<unsigned>(parts[2])}};
  // date.ok() refuses month 13 or day 31 in a 30-day month; the year 0 is valid for std::chrono,
  // so it is refused separately.
  if (parts[0] < 1 || !date.ok()) return std::nullopt;
  // Example: "1900-01-01" is two days after the origin, serial 2.
  return static_cast<double>((sys_days{date} - DayZero()).count());
}

}  // namespace corvane
