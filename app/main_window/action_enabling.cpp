/*
 * Turns the window's selection into a set of facts, then those facts into one enabled flag per
 * command. ActionStateFor reads the selected database, its rights and users, and every known
 * database for Save all. EnabledActions applies fixed rules to that state alone, so a state set by
 * hand can drive it. The facts about a database stay false when none is selected or it is closed.
 */
#include "app/main_window/action_enabling.h"

#include "app/locations/known_databases.h"
#include "app/session/messages.h"
#include "engine/base.h"
#include "engine/messages.h"
#include "engine/undo.h"
#include "engine/users.h"
#include "platform/codepage.h"

namespace corvane {

namespace {

// The same test the Save rule makes, without the label edit, applied here to each open known
// database for Save all.
bool Saveable(const TPwdBase& base) { return base.Modified && !base.ReadOnly && !base.ConcurrentWrite; }

}  // namespace

TEnabledActions EnabledActions(const TActionState& s) {
  TEnabledActions result;
  auto set = [&](TAction action, bool on) { result.enabled[static_cast<std::size_t>(action)] = on; };
  // A database command needs a selected database that is open; openReal also rules out the Expired
  // records node.
  const bool open = s.databaseSelected && s.open;
  const bool openReal = open && s.realNode;
  const bool tree = s.focus == TPaneFocus::Tree;

  set(TAction::NewDatabase, true);
  set(TAction::Open, s.databaseSelected && !s.open);
  set(TAction::Close, open);
  set(TAction::Save, open && s.modified && !s.readOnly && !s.concurrentWrite && !s.editingLabel);
  set(TAction::SaveAll, s.anyDatabaseSaveable);
  set(TAction::Properties, openReal && s.administrator);
  set(TAction::Backup, s.databaseSelected);
  set(TAction::Restore, true);
  set(TAction::Synchronize, openReal && !s.readOnly);
  set(TAction::Repair, open && s.administrator);
  const bool newRecord = openReal && s.insertData;
  set(TAction::NewRecord, newRecord);
  set(TAction::CloneRecord, newRecord && s.selectedRecords > 0);
  const bool editRecord = open && s.selectedRecords == 1;
  set(TAction::EditRecord, editRecord);
  // In the tree, Delete removes a non-root folder (which needs "D") or, on the root, the whole
  // database (which needs "A" on the database). In the list, it removes the selected records.
  if (tree) {
    const bool folderDelete = openReal && !s.rootFolder && s.deleteData;
    const bool databaseDelete = s.databaseSelected && s.realNode && s.rootFolder && s.administrator;
    set(TAction::Delete, folderDelete || databaseDelete);
  } else {
    set(TAction::Delete, open && s.selectedRecords > 0);
  }
  set(TAction::NewFolder, newRecord);
  const bool folderChange = openReal && s.modifyData && !s.rootFolder;
  set(TAction::RenameFolder, folderChange);
  set(TAction::FolderProperties, folderChange);
  set(TAction::Options, true);
  set(TAction::Switch, true);
  // In the tree, Copy and Cut act on the selected folder, so the root is excluded; in the list
  // they need at least one selected record. ActionLog reuses this test.
  const bool copy = tree ? openReal && !s.rootFolder : open && s.selectedRecords > 0;
  set(TAction::Copy, copy);
  set(TAction::Cut, copy);
  set(TAction::Paste, newRecord && s.clipboardHasItems);
  set(TAction::Undo, open && s.undoAvailable);
  set(TAction::ActionLog, tree ? copy : editRecord);
  // Logging on as another user needs at least two users. Logoff also needs the user at index 0 to
  // be enabled.
  const bool logon = open && s.userCount >= 2;
  set(TAction::LogonAsUser, logon);
  set(TAction::Logoff, logon && s.defaultUserEnabled);
  set(TAction::SetupColumns, open && !s.readOnly);
  set(TAction::CustomizeFields, openReal && s.folderAdministrator);
  set(TAction::Search, open);
  set(TAction::About, true);

  result.copyFields = editRecord;
  result.copyPasswordFields = editRecord && s.viewPasswords;
  result.logoffCaption = FormatMessage(slogoffcaption, s.currentUserName);
  return result;
}

TActionState ActionStateFor(const TActionSelection& selection) {
  TActionState s;
  s.focus = selection.focus;
  s.editingLabel = selection.editingLabel;
  s.clipboardHasItems = selection.clipboardHasItems;
  s.selectedRecords = static_cast<int>(selection.selectedRecords.size());
  for (const TKnownDatabase& known : KnownDatabases())
    if (known.base && IsDatabaseOpen(*known.base) && Saveable(*known.base)) s.anyDatabaseSaveable = true;

  TPwdBase* base = selection.database;
  if (!base) return s;
  s.databaseSelected = true;
  s.open = IsDatabaseOpen(*base);
  s.realNode = !selection.virtualNode;
  // The root counts as selected when the folder is the database itself, or when there is no folder
  // and the node is not virtual; for example, the database node with a null folder gives true.
  s.rootFolder = selection.folder == base || (!selection.folder && !selection.virtualNode);
  // A closed database leaves every right and state fact false, so every command that needs an open
  // database stays off.
  if (!s.open) return s;
  s.modified = base->Modified;
  s.readOnly = base->ReadOnly;
  s.concurrentWrite = base->ConcurrentWrite;
  // Rights on the whole database are asked with a null item. Folder rights are asked only when a
  // folder is selected, so on Expired records they stay false.
  s.administrator = base->HasRights(nullptr, "A");
  if (TPwdFolder* folder = selection.folder) {
    s.folderAdministrator = base->HasRights(folder, "A");
    s.insertData = base->HasRights(folder, "I");
    s.modifyData = base->HasRights(folder, "M");
    s.deleteData = base->HasRights(folder, "D");
  }
  if (selection.focusedRecord) s.viewPasswords = base->HasRights(selection.focusedRecord, "V");
  s.undoAvailable = base->UndoList && base->UndoList->Count() > 0;
  if (base->Users) {
    s.userCount = base->Users->Count();
    s.defaultUserEnabled = s.userCount > 0 && (*base->Users)[0]->Enabled();
  }
  s.currentUserName = AnsiToUtf8(base->CurrentUserName);
  return s;
}

}  // namespace corvane
