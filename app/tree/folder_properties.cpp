/*
 * Validates a folder's new name and icon and applies them inside a write bracket, then saves with
 * a backup.
 */
#include "app/tree/folder_properties.h"

#include "app/session/write_bracket.h"
#include "app/tree/item_icon.h"
#include "app/tree/rename_folder.h"
#include "engine/base.h"
#include "platform/codepage.h"
#include "platform/error.h"

namespace corvane {

std::string TrimmedFolderName(std::string_view utf8Name) {
  const std::size_t first = utf8Name.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) throw TError(std::string(srename_emptyname));
  return std::string(utf8Name.substr(first, utf8Name.find_last_not_of(" \t\r\n") - first + 1));
}

void KeepFolderProperties(TPwdBase& base, const TGuid& folderId, std::string_view utf8Name, std::int32_t icon) {
  // Trimmed and converted before the bracket is taken, so an empty name throws without touching
  // the database.
  const std::string name = Utf8ToAnsi(TrimmedFolderName(utf8Name));
  TWriteBracket bracket(base);
  TPwdFolder& folder = bracket.Folder(folderId);
  RenameFolder(folder, name);
  // Set only when it differs, so an unchanged icon never goes through SetItemIcon's checks.
  if (folder.IconIndex != icon) SetItemIcon(folder, icon);
  bracket.Save(/*makeBackup=*/true);
}

}  // namespace corvane
