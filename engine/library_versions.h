#pragma once
// The versions of the libraries the engine and the platform run on, as the
// programs' --version shows them.

#include <string>
#include <vector>

namespace corvane {

struct TLibraryVersion {
  std::string name;     // "zlib"
  std::string version;  // "1.2.13"
};

// Crypto++, zlib, SQLite and ICU, in that order, as loaded at run time.
std::vector<TLibraryVersion> LibraryVersions();

}  // namespace corvane
