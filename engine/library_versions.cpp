/*
 * Collects the Crypto++, zlib, SQLite and ICU versions that are loaded at run time, in that order,
 * as name and version pairs. Crypto++ and ICU give numbers that are turned into dotted text; zlib
 * and SQLite give text directly.
 */
#include "engine/library_versions.h"

#include <cryptopp/cryptlib.h>
#include <sqlite3.h>
#include <unicode/uversion.h>
#include <zlib.h>

namespace corvane {

namespace {

// Crypto++ numbers its versions as one figure: 870 is 8.7.0.
std::string CryptoVersion() {
  const int number = CryptoPP::LibraryVersion();
  return std::to_string(number / 100) + "." + std::to_string(number / 10 % 10) + "." + std::to_string(number % 10);
}

std::string IcuVersion() {
  UVersionInfo version;
  u_getVersion(version);
  // The buffer is zero-filled and sized to ICU's maximum version string, so the converted text
  // always ends within it.
  char text[U_MAX_VERSION_STRING_LENGTH] = {};
  u_versionToString(version, text);
  return text;
}

}  // namespace

std::vector<TLibraryVersion> LibraryVersions() {
  return {
      {"Crypto++", CryptoVersion()},
      {"zlib", zlibVersion()},
      {"SQLite", sqlite3_libversion()},
      {"ICU", IcuVersion()},
  };
}

}  // namespace corvane
