/*
 * Carries out the main window's commands on a database's tree and records. Where a command asks,
 * it does so through message boxes before or between write brackets, and each change runs inside a
 * bracket that holds the database's lock. Items are looked up by identifier inside the bracket, so
 * nothing read before a question is trusted after it. A database written concurrently is saved
 * while its bracket is still open. Failures reach the caller as TError, except in the record
 * delete, which shows its error itself.
 */
#include "app/main_window/tree_commands.h"

#include <algorithm>
#include <utility>

#include "app/front_end/message_box.h"
#include "app/front_end/progress_display.h"
#include "app/locations/known_databases.h"
#include "app/session/messages.h"
#include "app/session/save.h"
#include "app/session/state.h"
#include "app/session/write_bracket.h"
#include "app/tree/delete_items.h"
#include "app/tree/paste_items.h"
#include "app/tree/rename_folder.h"
#include "engine/attachments_check.h"
#include "engine/base.h"
#include "engine/messages.h"
#include "engine/undo.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/file_system.h"

namespace corvane {

namespace {

// No is the default button, so pressing Enter alone never confirms a deletion.
bool AskYesNo(std::string_view question) {
  return MsgBox(question, kMbYesNo | kMbIconQuestion | kMbDefButton2) == kIdYes;
}

// Saves a shared database while the bracket still holds its lock.
void SaveShared(TWriteBracket& bracket) {
  // A database that is not written concurrently is left unsaved here; its change waits for a later
  // save.
  if (bracket.Base().ConcurrentWrite) bracket.Save(/*makeBackup=*/true);
}

// Only an open database counts, so a clipboard filled from a database that has since been closed
// finds nothing.
TPwdBase* OpenDatabaseWithId(const TGuid& id) {
  for (TKnownDatabase& known : KnownDatabases())
    if (known.base && known.base->Guid == id && IsDatabaseOpen(*known.base)) return known.base.get();
  return nullptr;
}

}  // namespace

// `change` runs inside the bracket, so any save by another writer is already taken in when it
// starts; TookIn reports that so the caller can show the database anew.
bool ChangeDatabase(TPwdBase& base, const std::function<void()>& change) {
  TWriteBracket bracket(base);
  change();
  SaveShared(bracket);
  return bracket.TookIn();
}

bool DeleteFolderCommand(TPwdBase& base, const TGuid& folderId) {
  std::string name;
  bool empty = true;
  {
    // Another writer may have deleted or filled the folder since it was read.
    TWriteBracket bracket(base);
    TPwdFolder& folder = bracket.Folder(folderId);
    name = AnsiToUtf8(folder.Name);
    empty = folder.Items->Count() == 0;
  }
  // The first bracket has already closed at this point, so no lock is held while the person
  // answers.
  if (!AskYesNo(FormatMessage(empty ? sdeletefolder : sdeletefoldernotempty, name))) return false;
  // The folder is looked up again, since the database may have been taken in anew while the
  // question was open.
  TWriteBracket bracket(base);
  TPwdFolder& folder = bracket.Folder(folderId);
  // Only the Root refusal is turned into an error here; any other refusal is left to DeleteItems.
  if (DeleteRefusal(folder, true) == TDeleteRefusal::Root) throw TError(std::string(sdelete_rootfolder));
  const TDeleteOutcome outcome = DeleteItems(base, {&folder});
  // Whatever was deleted is saved before any error is thrown, so a partial delete still reaches a
  // shared database.
  if (outcome.deleted > 0) SaveShared(bracket);
  if (outcome.error) throw TError(*outcome.error);
  return outcome.deleted > 0;
}

bool DeleteDatabaseCommand(TPwdBase& base) {
  const std::string name = DisplayName(base);
  if (!AskYesNo(FormatMessage(sdeletedatabase, name))) return false;
  if (!AskYesNo(FormatMessage(sdeletedatabasereally, name))) return false;
  // The file goes first: when it cannot be deleted, the database stays as
  // it was, open and listed, with nothing of its unsaved work lost.
  ReleaseFileStream(base);
  try {
    DeleteFile(base.FileName);
  } catch (...) {
    // The database state is rechecked without a message, and then the file error goes on to the
    // caller.
    UpdateDatabaseState(base, /*showMessage=*/false, /*recheck=*/true);
    throw;
  }
  // The database is closed and erased only once its file is gone; erasing its owning list entry
  // frees `base`, so it must not be used after this.
  base.Close();
  auto& known = KnownDatabases();
  known.erase(std::remove_if(known.begin(), known.end(), [&](const TKnownDatabase& k) { return k.base.get() == &base; }),
              known.end());
  return true;
}

std::size_t DeleteRecordsCommand(TPwdBase& base, const std::vector<TGuid>& records, std::string_view firstName) {
  if (records.empty()) return 0;
  // A single record is named in quotes; several give a count, so 3 records become "Do you want to
  // delete 3 records ?".
  const std::string what = records.size() == 1 ? "\"" + std::string(firstName) + "\""
                                                : FormatMessage(sdeleterecordscount, static_cast<std::int64_t>(records.size()));
  if (!AskYesNo(FormatMessage(sdeleterecords, what))) return 0;
  TWriteBracket bracket(base);
  std::vector<TPwdItem*> items;
  // Identifiers that no longer resolve, and any folders among them, are skipped without a message.
  for (const TGuid& id : records)
    if (TPwdItem* item = base.FindItem(id); item && !item->IsFolder()) items.push_back(item);
  const TDeleteOutcome outcome = DeleteItems(base, items);
  if (outcome.deleted > 0) SaveShared(bracket);
  // Unlike the folder delete, the error is shown here rather than thrown, and the number actually
  // deleted is still returned.
  if (outcome.error) MsgBox(*outcome.error, kMbOk | kMbIconError);
  return outcome.deleted;
}

TGuid NewFolderCommand(TPwdBase& base, const TGuid& parentId) {
  TWriteBracket bracket(base);
  TPwdFolder& parent = bracket.Folder(parentId);
  // The parent's rights are checked before anything is added, so a refusal leaves the folder
  // untouched.
  base.RequireRights(&parent, "I");
  auto* folder = static_cast<TPwdFolder*>(parent.Items->AddItem(kItemTypeFolder, false));
  try {
    folder->SetName(folder->MakeUniqueName(std::string(snewfoldername)));
    folder->Post();
  } catch (...) {
    // A failed naming or post cancels the new item, so no half-made folder stays in the parent.
    folder->Cancel();
    throw;
  }
  const TGuid id = folder->Guid;
  SaveShared(bracket);
  return id;
}

void RenameFolderCommand(TPwdBase& base, const TGuid& folderId, std::string_view name) {
  RequireFolderName(name);  // the empty name before any conversion
  // A name that the code page cannot hold fails here, before any bracket is opened.
  const std::string engineName = Utf8ToAnsi(name);
  TWriteBracket bracket(base);
  RenameFolder(bracket.Folder(folderId), engineName);
  SaveShared(bracket);
}

std::vector<TGuid> PasteCommand(TInternalClipboard& clipboard, TPwdBase& target, const TGuid& targetId) {
  TPwdBase* source = OpenDatabaseWithId(clipboard.database);
  // With its source database gone, the clipboard can no longer be pasted, so it is emptied.
  if (!source) {
    clipboard.Clear();
    return {};
  }
  TWriteBracket targetBracket(target);
  std::optional<TWriteBracket> sourceBracket;
  // The source needs its own bracket only for a cut from another database: a copy leaves the
  // source unchanged, and a cut within one database is covered by the target's bracket.
  if (clipboard.cut && source != &target) sourceBracket.emplace(*source);
  TPwdFolder& folder = targetBracket.Folder(targetId);
  std::vector<TPwdItem*> items;
  // Items deleted since they were copied are dropped without a message.
  for (const TGuid& id : clipboard.items)
    if (TPwdItem* item = source->FindItem(id)) items.push_back(item);
  const TPasteOutcome outcome = PasteItems(items, folder, clipboard.cut);
  std::vector<TGuid> pasted;
  for (TPwdItem* item : outcome.pasted) pasted.push_back(item->Guid);
  // Nothing is saved unless something was pasted; the source bracket exists only for a
  // cross-database cut.
  if (!pasted.empty()) {
    SaveShared(targetBracket);
    if (sourceBracket) SaveShared(*sourceBracket);
  }
  // After a cut the clipboard is emptied even when an error is thrown just below.
  if (clipboard.cut) clipboard.Clear();
  if (outcome.error) throw TError(*outcome.error);
  return pasted;
}

std::optional<TGuid> UndoCommand(TPwdBase& base) {
  TWriteBracket bracket(base);
  // A missing or empty undo list returns nothing, although the bracket was still taken.
  if (!base.UndoList || base.UndoList->Count() == 0) return std::nullopt;
  TPwdItem* item = base.UndoList->Undo();
  std::optional<TGuid> restored;
  // Undo may give back no item; nothing is selected then, but a shared database is still saved.
  if (item) restored = item->Guid;
  SaveShared(bracket);
  return restored;
}

void RepairCommand(TPwdBase& base) {
  if (MsgBox(srepairquestion, kMbYesNo | kMbIconQuestion) != kIdYes) return;
  std::vector<std::string> removed;
  {
    TWriteBracket bracket(base);
    // The front end's progress display is installed for the check, and the previous callback is
    // put back on both the normal and the throwing path.
    TProgressCallback previous = std::exchange(base.Progress.Callback, FrontEndProgress());
    try {
      removed = CheckAttachments(base);
    } catch (...) {
      base.Progress.Callback = std::move(previous);
      if (!removed.empty()) SaveShared(bracket);
      throw;
    }
    base.Progress.Callback = std::move(previous);
    if (!removed.empty()) SaveShared(bracket);
  }
  if (removed.empty()) {
    MsgBox(snotcorrupted, kMbOk | kMbIconInformation);
    return;
  }
  std::string text(srepaired);
  // Each removed attachment's name goes on its own line under the report text.
  for (const std::string& name : removed) text += "\r\n" + AnsiToUtf8(name);
  MsgBox(text, kMbOk | kMbIconInformation);
}

}  // namespace corvane
