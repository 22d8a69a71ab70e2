/*
 * Rules for single editor rows, taken one value at a time and computed with no state of their own.
 * Dates are day serials; the fractional part is floored away before any day arithmetic. The days
 * box and the date picker convert through ExpiryDays and ExpiryFromDays. A password change may
 * move a past expiry forward. Number boxes filter typed characters and re-format their text on
 * each spin.
 */
#include "app/record_editor/row_rules.h"

#include <cmath>
#include <limits>

#include "platform/clock.h"
#include "platform/locale.h"

namespace corvane {

double TodayDate() { return std::floor(Clock().Now()); }

std::int32_t ExpiryDays(double expiry, double today) {
  // Both dates are floored first, so the time of day never counts: expiry 45010.7 and today
  // 45000.2 give 10 days.
  const double days = std::floor(expiry) - std::floor(today);
  // An expiry today or in the past shows 0 days, never a negative number.
  if (days <= 0) return 0;
  return days > kMaxExpiryDays ? kMaxExpiryDays : static_cast<std::int32_t>(days);
}

double ExpiryFromDays(std::int32_t days, double today) { return std::floor(today) + days; }

double ExpiryAfterPasswordChange(double expiry, double today, bool defaultEnabled, std::int32_t defaultDays) {
  // A date equal to today's whole day is not in the past and stays. Only a strictly earlier,
  // non-zero date can move.
  if (expiry == 0 || expiry >= std::floor(today)) return expiry;
  if (!defaultEnabled || defaultDays == 0) return expiry;
  return ExpiryFromDays(defaultDays, today);
}

bool CanGoTo(std::string_view urlText) {
  const std::size_t first = urlText.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return false;
  urlText = urlText.substr(first, urlText.find_last_not_of(" \t\r\n") - first + 1);
  return urlText != kEmptyUrlText;
}

bool NumberBoxAccepts(char32_t typed, bool isFloat, char decimalSeparator) {
  // Control characters and DEL pass so that Backspace, Enter and editing shortcuts still reach the
  // box.
  if (typed < 0x20 || typed == 0x7F) return true;
  if (typed == '-' || (typed >= '0' && typed <= '9')) return true;
  // The separator byte is widened as unsigned, so a byte above 0x7F matches the code point of the
  // same value rather than a negative one.
  return isFloat && typed == static_cast<unsigned char>(decimalSeparator);
}

std::string SpinIntegerText(std::string_view text, int steps) {
  // Unreadable text counts as 0. The sum is made in 64 bits and then clamped, so "2147483647" spun
  // by +1 stays 2147483647 instead of wrapping.
  const std::int64_t value = static_cast<std::int64_t>(ParseInteger(text).value_or(0)) + steps;
  const std::int64_t low = std::numeric_limits<std::int32_t>::min();
  const std::int64_t high = std::numeric_limits<std::int32_t>::max();
  return std::to_string(value < low ? low : value > high ? high : value);
}

std::string SpinFloatText(std::string_view text, double steps) {
  return FormatFloat(ParseFloat(text).value_or(0) + steps);
}

}  // namespace corvane
