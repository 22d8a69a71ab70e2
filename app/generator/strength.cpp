/*
 * Estimates how hard a password is to guess in bits and turns the bits into one of five ratings
 * and their texts. With zxcvbn built in, its match score gives the bits; otherwise PoolEntropyBits
 * does.
 */
#include "app/generator/strength.h"

#include <algorithm>
#include <cmath>
#include <string>

#ifdef CORVANE_HAVE_ZXCVBN
#include <zxcvbn.h>
#endif

namespace corvane {

double PoolEntropyBits(std::string_view password) {
  bool lower = false, upper = false, digit = false, other = false, wide = false;
  std::size_t characters = 0;
  for (unsigned char c : password) {
    // A byte of the form 10xxxxxx continues a UTF-8 sequence, so each multibyte character counts
    // once, and its lead byte marks it as wide.
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte of one character
    ++characters;
    if (c >= 'a' && c <= 'z') lower = true;
    else if (c >= 'A' && c <= 'Z') upper = true;
    else if (c >= '0' && c <= '9') digit = true;
    else if (c < 0x80) other = true;
    else wide = true;
  }
  // Each class seen adds its size once: "Ab1" gives 26 + 26 + 10 = 62, and 3 × log2 62 ≈ 17.9
  // bits, which rates very weak.
  const double pool = (lower ? 26 : 0) + (upper ? 26 : 0) + (digit ? 10 : 0) + (other ? 33 : 0) + (wide ? 100 : 0);
  return pool > 0 ? static_cast<double>(characters) * std::log2(pool) : 0;
}

TStrengthRating RatingOf(double bits) {
  if (bits < 28) return TStrengthRating::VeryWeak;
  if (bits < 36) return TStrengthRating::Weak;
  if (bits < 60) return TStrengthRating::Reasonable;
  if (bits < 128) return TStrengthRating::Strong;
  return TStrengthRating::VeryStrong;
}

std::string_view RatingText(TStrengthRating rating) {
  switch (rating) {
    case TStrengthRating::VeryWeak: return "Very weak";
    case TStrengthRating::Weak: return "Weak";
    case TStrengthRating::Reasonable: return "Reasonable";
    case TStrengthRating::Strong: return "Strong";
    case TStrengthRating::VeryStrong: return "Very strong";
  }
  // Only a value outside the five enumerators reaches this line, and it gets an empty text.
  return {};
}

TPasswordStrength EstimateStrength(std::string_view password) {
  if (password.empty()) return {};
#ifdef CORVANE_HAVE_ZXCVBN
  // The library reads a terminated string.
  std::string text(password);
  const double bits = ZxcvbnMatch(text.c_str(), nullptr, nullptr);
  // Zeroes the copy before it is freed, so the password's bytes do not stay behind in released
  // memory.
  std::fill(text.begin(), text.end(), '\0');
#else
  const double bits = PoolEntropyBits(password);
#endif
  return {bits, RatingOf(bits)};
}

}  // namespace corvane
