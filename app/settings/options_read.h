#pragma once
// What the options editor shows when it opens: the settings and the folder
// list as the program uses them (policies applied), and the small rules of
// its controls (the note on the password length, the folder list's entries).

#include <string>
#include <string_view>
#include <vector>

#include "app/locations/folders.h"
#include "app/settings/options_save.h"

namespace corvane {

// The editor's values from the settings store, the policies and the folder
// list; numbers as the boxes show them (the backup count at least 1).
TOptionsValues ReadOptionsEditorValues();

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
