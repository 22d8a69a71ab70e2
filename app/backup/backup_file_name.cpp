/*
 * Replaces each byte in a fixed set with "_", so "A/B:C" becomes "A_B_C".
 */
#include "app/backup/backup_file_name.h"

namespace corvane {

std::string BackupFileName(std::string_view text) {
  constexpr std::string_view kUnsafe = "/\\:\"?*><|";
  std::string name(text);
  for (char& c : name)
    if (kUnsafe.find(c) != std::string_view::npos) c = '_';
  return name;
}

}  // namespace corvane
