// The strength shown beside a password: common words rate low, long random
// passwords high, and the pool entropy counts the classes used.

#include <gtest/gtest.h>

#include <cmath>

#include "app/generator/strength.h"

namespace corvane {
namespace {

TEST(PasswordStrength, CommonPasswordsRateWeakAndLongRandomOnesStrong) {
  EXPECT_EQ(EstimateStrength("").bits, 0);
  EXPECT_LT(EstimateStrength("password").bits, 28);
  EXPECT_GE(EstimateStrength("q7$Vr!2mZp@9Lx#4Tw&8").rating, TStrengthRating::Strong);
}

TEST(PasswordStrength, PoolEntropyCountsTheClassesUsed) {
  EXPECT_DOUBLE_EQ(PoolEntropyBits("abcd"), 4 * std::log2(26));
  EXPECT_DOUBLE_EQ(PoolEntropyBits("aB3!"), 4 * std::log2(95));
  EXPECT_DOUBLE_EQ(PoolEntropyBits("\xc3\xa4" "a"), 2 * std::log2(126)) << "a two-byte character counts once";
  EXPECT_EQ(RatingText(RatingOf(59.9)), "Reasonable");
}

}  // namespace
}  // namespace corvane
