/*
 * Tests the cipher captions: a caption adds the largest of 128, 160, 256, 384 or 512 bits that
 * fits within the cipher's maximum key bits, so 448 gives 384 and 2048 gives 512. Below 128, only
 * the bare name is used. Lists of cipher ids are named in their order, with ids that have no
 * registered cipher shown as decimal numbers.
 */
#include <gtest/gtest.h>

#include "app/session/cipher_captions.h"
#include "engine/cipher_registry.h"

namespace corvane {
namespace {

TEST(CipherCaptions, NameTheKeyLengthTheDigestGives) {
  const std::pair<std::uint8_t, std::string> cases[] = {
      {5, "Blowfish (384 bit key)"}, {7, "Cast128 (128 bit key)"}, {24, "3DES (160 bit key)"},
      {19, "RC4 (512 bit key)"},     {9, "Rijndael (256 bit key)"}, {25, "Tea (128 bit key)"},
  };
  for (const auto& [id, caption] : cases) EXPECT_EQ(CipherCaption(*FindCipher(id)), caption);
  // With 64 as its maximum key bits this cipher falls below 128, so only its name appears.
  const TCipherInfo small{"Small", 200, 64, 64, nullptr};
  EXPECT_EQ(CipherCaption(small), "Small");
}

TEST(CipherCaptions, NameTheLargestStandardKeyTheCipherHolds) {
  struct TCase {
    unsigned maxKeyBits;
    const char* caption;
  };
  for (const TCase& c : {TCase{448, "X (384 bit key)"}, TCase{256, "X (256 bit key)"}, TCase{2048, "X (512 bit key)"},
                         TCase{168, "X (160 bit key)"}, TCase{128, "X (128 bit key)"}, TCase{64, "X"}}) {
    const TCipherInfo cipher{"X", 1, 64, c.maxKeyBits, nullptr};
    EXPECT_EQ(CipherCaption(cipher), c.caption) << c.maxKeyBits;
  }
}

TEST(CipherCaptions, AListIsNamedInItsOrderWithUnknownIdsAsNumbers) {
  EXPECT_EQ(CipherNames(std::string{'\x09', '\x05', '\xC8'}), "Rijndael, Blowfish, 200");
  EXPECT_EQ(CipherNames(""), "");
}

}  // namespace
}  // namespace corvane
