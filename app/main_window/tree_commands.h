#pragma once
// The main window's commands on the tree and the records, without the
// window: each asks its questions through the front end, makes its change
// inside the write bracket (a database others write too is saved at once)
// and tells the window what to select afterwards. Items are named by
// identifier, since taking in another writer's save makes every pointer
// into the database stale. Errors are thrown as TError for the window to
// show; a question answered No changes nothing.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/guid.h"

namespace corvane {

class TPwdBase;
class TPwdFolder;

constexpr std::string_view sdeletefolder = "Delete folder '%s' ?";
constexpr std::string_view sdeletefoldernotempty =
    "You are about to delete folder '%s', but it is not empty.\r\rDo you want to delete this folder and all it's "
    "content ?";
constexpr std::string_view sdeletedatabase = "Do you want to delete the database '%s' ?";
constexpr std::string_view sdeletedatabasereally = "Do you REALLY want to DELETE the database '%s' ?";
constexpr std::string_view sdeleterecords = "Do you want to delete %s ?";
constexpr std::string_view sdeleterecordscount = "%d records";
constexpr std::string_view snewfoldername = "New folder";
constexpr std::string_view srepairquestion =
    "Do you want to check the database and remove corrupted file attachments?";
constexpr std::string_view srepaired =
    "The database has been repaired.\r\nThe following corrupted file attachments were removed:";

// Runs `change` on the open database inside the write bracket and saves a
// database others write too. Returns whether another writer's save was taken
// in first (the window then shows the database anew).
bool ChangeDatabase(TPwdBase& base, const std::function<void()>& change);

// Deletes the folder `folderId` of `base` after asking (No is the default);
// "Folder was deleted by other user." when another writer deleted it. True
// when it was deleted.
bool DeleteFolderCommand(TPwdBase& base, const TGuid& folderId);

// Deletes the database after two questions: deletes its file, closes it and
// forgets it (`base` is freed then; true). A file that cannot be deleted
// throws its error with the database unchanged: still open and listed.
bool DeleteDatabaseCommand(TPwdBase& base);

// Deletes the records `records` of `base` after asking; `firstName` names a
// single record in the question. The first record the user may not delete
// stops the walk and "Access denied." is shown afterwards. Returns how many
// were deleted (0 after No).
std::size_t DeleteRecordsCommand(TPwdBase& base, const std::vector<TGuid>& records, std::string_view firstName);

// Creates "New folder" (made unique among its sisters) in the folder
// `parentId` and returns its identifier.
TGuid NewFolderCommand(TPwdBase& base, const TGuid& parentId);

// Renames the folder `folderId` to `name` (UTF-8); see RenameFolder.
void RenameFolderCommand(TPwdBase& base, const TGuid& folderId, std::string_view name);

// The internal clipboard of Copy, Cut and Paste: nothing is copied until the
// paste; it holds where the items are.
struct TInternalClipboard {
  TGuid database;  // the source database's identifier
  std::vector<TGuid> items;
  bool cut = false;
  bool Empty() const { return items.empty(); }
  void Clear() { items.clear(), cut = false; }
};

// Pastes what `clipboard` holds into the folder `targetId` of `target`. A
// source database that is not open any more empties the clipboard and
// pastes nothing. After a cut the clipboard is emptied. Throws "Cannot paste
// parent folder into the child folder." with nothing changed, and the
// refusal that stopped the walk after the items pasted before it. Returns
// the identifiers of the pasted items.
std::vector<TGuid> PasteCommand(TInternalClipboard& clipboard, TPwdBase& target, const TGuid& targetId);

// Takes back the database's last change; returns the item to select (a
// folder or a record), if any.
std::optional<TGuid> UndoCommand(TPwdBase& base);

// Asks, then checks the attachments with progress and tells what was found.
void RepairCommand(TPwdBase& base);

}  // namespace corvane
