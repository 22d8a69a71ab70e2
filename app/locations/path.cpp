/*
 * Splits, joins and normalizes slash-separated paths and builds the key under which database file
 * names compare; each function works only on its argument and keeps no state.
 */
#include "app/locations/path.h"

#include <algorithm>

namespace corvane {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string FolderOfFile(std::string_view fileName) {
  const std::size_t slash = fileName.rfind('/');
  if (slash == std::string_view::npos) return {};
  // A file directly in the root, such as "/a.db", has its slash at index 0 and gets "/" rather
  // than an empty folder.
  if (slash == 0) return "/";
  return std::string(fileName.substr(0, slash));
}

std::string_view NameOfFile(std::string_view fileName) {
  const std::size_t slash = fileName.rfind('/');
  return slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

// Trailing slashes are stripped down to one character, so "///" gives "/" and "/x/" gives "/x"; an
// empty folder also gives "/".
std::string NormalFolder(std::string_view folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  if (folder.empty()) return "/";
  return std::string(folder);
}

std::string FileNameKey(std::string_view fileName) {
  std::string key(fileName);
  // Only A to Z are lowered; every other byte, UTF-8 sequences included, stays as it is.
  std::ranges::transform(key, key.begin(), LowerAscii);
  return key;
}

}  // namespace corvane
