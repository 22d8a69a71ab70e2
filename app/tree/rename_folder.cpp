/*
 * Validates folder names and renames a folder through the engine's Edit, SetName and Post,
 * cancelling the edit and rethrowing when either step throws so the folder is left unchanged.
 */
#include "app/tree/rename_folder.h"

#include <algorithm>

#include "engine/folder.h"
#include "platform/error.h"

namespace corvane {

void RequireFolderName(std::string_view name) {
  if (name.empty()) throw TError(std::string(srename_emptyname));
  const bool control = std::any_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes below 0x20 and DEL count as control characters; bytes from 0x80 up pass.
    return byte < 0x20 || byte == 0x7F;
  });
  if (name == "." || name == ".." || name.find('/') != std::string_view::npos || control) {
    throw TError(std::string(srename_unreachablename));
  }
}

void RenameFolder(TPwdFolder& folder, const std::string& name) {
  if (!folder.ParentFolder()) throw TError(std::string(srename_rootfolder));
  RequireFolderName(name);
  // Checks run before Edit, so a refused name never opens an edit that would need cancelling.
  folder.Edit();
  try {
    folder.SetName(name);
    folder.Post();
  } catch (...) {
    folder.Cancel();
    throw;
  }
}

}  // namespace corvane
