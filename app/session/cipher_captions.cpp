/*
 * Builds the texts that name ciphers to people: a caption with a rounded-down key size, and a
 * comma-separated list of the cipher ids in a database's algorithm string.
 */
#include "app/session/cipher_captions.h"

#include "engine/cipher_registry.h"
#include "engine/messages.h"

namespace corvane {

std::string CipherCaption(const TCipherInfo& cipher) {
  // The first size not above the maximum wins: a 448-bit cipher shows "384 bit key".
  for (const unsigned bits : {512u, 384u, 256u, 160u, 128u})
    if (cipher.maxKeyBits >= bits)
      return FormatMessage("%s (%s)", cipher.name, FormatMessage(scipherkeybits, static_cast<int>(bits)));
  return std::string(cipher.name);
}

std::string CipherNames(std::string_view algorithms) {
  std::string names;
  for (const char c : algorithms) {
    if (!names.empty()) names += ", ";
    const TCipherInfo* cipher = FindCipher(static_cast<std::uint8_t>(c));
    // Each byte is read as unsigned, so an unknown id 200 shows as "200" rather than a negative
    // number.
    names += cipher ? std::string(cipher->name) : std::to_string(static_cast<std::uint8_t>(c));
  }
  return names;
}

}  // namespace corvane
