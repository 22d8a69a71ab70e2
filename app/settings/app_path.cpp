/*
 * Converts stored paths holding the "%APP%" macro into real paths and back, either for a given
 * program folder or for the running program's folder. Both directions first strip trailing slashes
 * from the folder, so ExpandAppPath and CompactAppPath agree on where the folder ends.
 */
#include "app/settings/app_path.h"

#include "app/settings/settings.h"

namespace corvane {

namespace {

// Removes every trailing "/", so both "/" and "" come out empty; the root folder is therefore the
// empty string from here on.
std::string_view WithoutTrailingSlash(std::string_view folder) {
  while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
  return folder;
}

}  // namespace

std::string ExpandAppPath(std::string_view path, std::string_view programFolder) {
  std::string result(path);
  const std::size_t at = result.find(kAppPathMacro);
  if (at == std::string::npos) return result;
  std::string folder(WithoutTrailingSlash(programFolder));
  const std::size_t after = at + kAppPathMacro.size();
  // The root folder: no "//" where the path goes on below it.
  if (folder.empty() && (after == result.size() || result[after] != '/')) folder = "/";
  result.replace(at, kAppPathMacro.size(), folder);
  return result;
}

std::string CompactAppPath(std::string_view path, std::string_view programFolder) {
  // An empty programFolder compacts nothing, and the path is returned unchanged.
  if (programFolder.empty()) return std::string(path);
  const std::string_view folder = WithoutTrailingSlash(programFolder);
  // Compared with a trailing "/" on both, so that "/opt/corvane2" is not below
  // "/opt/corvane".
  std::string withSlash(path);
  if (withSlash.empty() || withSlash.back() != '/') withSlash += '/';
  const std::string prefix = std::string(folder) + '/';
  if (!withSlash.starts_with(prefix)) return std::string(path);
  // Example: folder "/opt/corvane" and path "/opt/corvane/db" give withSlash "/opt/corvane/db/"
  // and result "%APP%/db/", then the added slash is dropped to give "%APP%/db". The folder itself
  // gives "%APP%/", which becomes "%APP%".
  std::string result = std::string(kAppPathMacro) + '/' + withSlash.substr(prefix.size());
  result.pop_back();
  return result;
}

std::string ExpandAppPath(std::string_view path) { return ExpandAppPath(path, AppFolder()); }

std::string CompactAppPath(std::string_view path) { return CompactAppPath(path, AppFolder()); }

}  // namespace corvane
