/*
 * Decides the options editor's control rules: which password-length note to show, the form a
 * chosen folder path takes in the list, and where a path sits among the listed folders.
 */
#include "app/settings/options_rules.h"

#include "app/locations/path.h"
#include "app/messages.h"
#include "app/settings/app_path.h"
#include "platform/file_system.h"

namespace corvane {

namespace {

// Below this many characters the editor warns about the minimal length.
constexpr int kStrongPasswordLength = 8;

}  // namespace

TPasswordLengthNote PasswordLengthNote(int minimumLength) {
  // A length of 7 gives the warning, 8 the advice.
  if (minimumLength < kStrongPasswordLength) return {soptshortpasswordwarning, true};
  return {soptpasswordadvice, false};
}

std::string FolderListPath(std::string_view chosenPath) {
  while (!chosenPath.empty() && chosenPath.back() == '/') chosenPath.remove_suffix(1);
  // e.g. "/data/" gives "/data".
  return chosenPath.empty() ? std::string("/") : std::string(chosenPath);
}

int FindFolderEntry(const std::vector<TDatabaseFolder>& folders, std::string_view path) {
  for (std::size_t i = 0; i < folders.size(); ++i)
    if (SameFileName(ExpandAppPath(folders[i].path), path)) return static_cast<int>(i);
  return -1;
}

}  // namespace corvane
