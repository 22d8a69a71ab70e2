/*
 * Derives a file-type key from the extension of a name's last part.
 */
#include "app/system/file_type.h"

namespace corvane {

std::string FileTypeKey(std::string_view fileName) {
  const std::size_t slash = fileName.rfind('/');
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  const std::size_t dot = fileName.rfind('.');
  // No dot, or a trailing dot ("notes."), gives no key; "a.tar.gz" gives ".gz".
  if (dot == std::string_view::npos || dot + 1 == fileName.size()) return {};
  return std::string(fileName.substr(dot));
}

}  // namespace corvane
