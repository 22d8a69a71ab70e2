/*
 * Checks the folder path typed into the add-folder window before OK takes it, and asks the person
 * when that folder does not exist.
 */
#include "app/locations/add_folder.h"

#include <string>

#include "app/front_end/message_box.h"
#include "app/messages.h"
#include "app/settings/app_path.h"
#include "platform/folders.h"

namespace corvane {

bool AcceptFolderPath(std::string_view typedPath) {
  // A path of only spaces and tabs counts as empty.
  if (typedPath.find_first_not_of(" \t") == std::string_view::npos) {
    MsgBox(saddfolder_nopath, kMbOk | kMbIconError);
    return false;
  }
  if (FolderExists(ExpandAppPath(typedPath))) return true;
  return MsgBox(saddfolder_missing, kMbYesNo | kMbIconQuestion) == kIdYes;
}

}  // namespace corvane
