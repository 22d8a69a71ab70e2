/*
 * Builds display strings naming the linked Crypto++, zlib and SQLite versions from each library's
 * own runtime version call.
 */
#include "app/system/library_versions.h"

#include <cryptopp/cryptlib.h>
#include <sqlite3.h>
#include <zlib.h>

namespace corvane {

namespace {

// Crypto++ counts its version as one number: 870 is 8.7.0.
std::string DottedVersion(int number) {
  // Splits the number by decimal digit: 870/100 is 8, 870/10%10 is 7, 870%10 is 0.
  return std::to_string(number / 100) + '.' + std::to_string(number / 10 % 10) + '.' + std::to_string(number % 10);
}

}  // namespace

std::string CryptoppVersion() { return "Crypto++ " + DottedVersion(CryptoPP::LibraryVersion()); }

std::string ZlibVersion() { return std::string("zlib ") + zlibVersion(); }

std::string SqliteVersion() { return std::string("SQLite ") + sqlite3_libversion(); }

}  // namespace corvane
