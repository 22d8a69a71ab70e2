#pragma once
// How ciphers are named to people: a cipher's caption with the length of
// its key, and the names of a database's cipher list.

#include <string>
#include <string_view>

namespace corvane {

struct TCipherInfo;

inline constexpr std::string_view scipherkeybits = "%d bit key";

// "Rijndael (256 bit key)": the name and the key length, which is the largest
// of 512, 384, 256, 160 and 128 not above the cipher's largest key (the size
// of the digest that derives its key); the name alone below 128 bits.
std::string CipherCaption(const TCipherInfo& cipher);

// "Blowfish, Twofish" for the cipher ids in `algorithms`, in their order; an
// unknown id shows as its number.
std::string CipherNames(std::string_view algorithms);

}  // namespace corvane
