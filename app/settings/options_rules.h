#pragma once
// The small rules of the options editor's controls: the note on the password
// length and the folder list's entries. The values it opens with come from
// ReadOptionsValues (options_save.h).

#include <string>
#include <string_view>
#include <vector>

#include "app/locations/folders.h"

namespace corvane {

// The note under the minimal password length: a warning (shown in dark red
// bold) below 8, the plain advice from 8 on.
struct TPasswordLengthNote {
  std::string_view text;
  bool warning = false;
};
TPasswordLengthNote PasswordLengthNote(int minimumLength);

// A folder as the list keeps a chosen path: without a trailing separator,
// the root "/" when nothing is left.
std::string FolderListPath(std::string_view chosenPath);

// The entry of `folders` that holds `path` without regard to case; -1 when
// none does.
int FindFolderEntry(const std::vector<TDatabaseFolder>& folders, std::string_view path);

}  // namespace corvane
