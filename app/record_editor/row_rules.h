#pragma once
// The rules of single rows of the record editor: the expiry row's two-way
// link between date and days, the expiry moved forward by a new password,
// the address row's "Go to", and the number boxes' characters and spins.
// Dates are whole-day serials; 0 is no date.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

inline constexpr std::string_view kEmptyUrlText = "http://";
inline constexpr std::int32_t kMaxExpiryDays = 32000;

// Today as a whole-day serial, from the process's clock.
double TodayDate();

// The days box of an expiry date: whole days from `today`, at least 0.
std::int32_t ExpiryDays(double expiry, double today);
// The expiry date `days` ahead of `today`.
double ExpiryFromDays(std::int32_t days, double today);

// The expiry date after the password changed, or after the picker was
// checked: a date in the past moves `defaultDays` ahead of today when the
// default expiry is on with a number of days; otherwise it stays. An empty
// expiry (0) stays empty.
double ExpiryAfterPasswordChange(double expiry, double today, bool defaultEnabled, std::int32_t defaultDays);

// Whether "Go to" is enabled for the address text: not blank, not "http://".
bool CanGoTo(std::string_view urlText);

// Whether a number box takes the typed character: "-", digits, control
// characters, and for a float box the decimal separator.
bool NumberBoxAccepts(char32_t typed, bool isFloat, char decimalSeparator);

// The text of a number box after a spin by `steps`: an integer box works on
// the integer (kept within 32 bits), a float box adds to the number (0 when
// the text is not one).
std::string SpinIntegerText(std::string_view text, int steps);
std::string SpinFloatText(std::string_view text, double steps);

}  // namespace corvane
