#pragma once
// How hard a password is to guess: the estimate of the zxcvbn library (which
// knows common words, names, keyboard runs and dates) where the program was
// built with it, else the entropy of the character classes the password uses
// and its length. Shown beside generated and typed passwords.

#include <string_view>

namespace corvane {

enum class TStrengthRating { VeryWeak, Weak, Reasonable, Strong, VeryStrong };

struct TPasswordStrength {
  double bits = 0;  // log2 of the guesses needed
  TStrengthRating rating = TStrengthRating::VeryWeak;
};

// The estimate for `password` (UTF-8). An empty password has 0 bits.
TPasswordStrength EstimateStrength(std::string_view password);
// The entropy of the pool and length alone, the estimate without the library.
double PoolEntropyBits(std::string_view password);
// The rating of a number of bits: below 28 very weak, 36 weak, 60 reasonable,
// 128 strong, else very strong.
TStrengthRating RatingOf(double bits);
// "Very weak", "Weak", "Reasonable", "Strong", "Very strong".
std::string_view RatingText(TStrengthRating rating);

}  // namespace corvane
