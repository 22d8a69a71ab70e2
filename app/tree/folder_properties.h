#pragma once
// "Folder properties": a folder's name and icon, kept through the write
// bracket.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/guid.h"

namespace corvane {

class TPwdBase;

// The OK check: the name (UTF-8) without surrounding blanks; throws TError
// "Folder name cannot be empty." when nothing is left.
std::string TrimmedFolderName(std::string_view utf8Name);

// Renames folder `folderId` of `base` to `utf8Name` (trimmed) and gives it the
// icon `icon`, inside the write bracket (another writer's save taken in, the
// folder found again: "Folder was deleted by other user."), then saves.
// Throws TError with the folder unchanged by a refused step (the rules of
// RenameFolder and SetItemIcon).
void KeepFolderProperties(TPwdBase& base, const TGuid& folderId, std::string_view utf8Name, std::int32_t icon);

}  // namespace corvane
