#pragma once
// The versions of the libraries this build uses, for the about box.

#include <string>

namespace corvane {

// "Crypto++ 8.7.0", "zlib 1.2.13", "SQLite 3.40.1": each as the library
// linked in reports it.
std::string CryptoppVersion();
std::string ZlibVersion();
std::string SqliteVersion();

}  // namespace corvane
