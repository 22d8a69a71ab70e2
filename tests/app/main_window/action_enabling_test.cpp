// The enabling of the main window's commands: each rule against the rights,
// the focus and the states of the database that decide it.

#include <gtest/gtest.h>

#include <functional>

#include "app/main_window/action_enabling.h"
#include "app/session/open.h"
#include "engine/password.h"
#include "engine/undo.h"
#include "tests/app/session_test_support.h"

namespace corvane {
namespace {

// An open database, its subfolder selected in the tree, all rights, one record
// selected in the list.
TActionState OpenFolder() {
  // Every case starts from this baseline and changes only the fields it names, so each expectation
  // is read against these values: all rights on, a real node of an open, selected database, and
  // one selected record. rootFolder and focus stay at their defaults, and the rows marked "tree"
  // rely on that focus.
  TActionState s;
  s.databaseSelected = s.open = s.realNode = true;
  s.administrator = s.folderAdministrator = s.insertData = s.modifyData = s.deleteData = s.viewPasswords = true;
  // One selected record is the baseline: the "two selected" rows show that clone stays enabled
  // with 2 records while edit does not.
  s.selectedRecords = 1;
  // With one user, logon is expected off. Raising userCount to 2 enables logon and logoff, and
  // defaultUserEnabled false turns logoff off again.
  s.userCount = 1;
  s.defaultUserEnabled = true;
  s.currentUserName = "Default";
  return s;
}

// One table row: scenario is streamed as the failure message, change edits the baseline, and
// enabled is the expected entry for action in the EnabledActions result.
struct TCase {
  const char* scenario;
  std::function<void(TActionState&)> change;
  TAction action;
  bool enabled;
};

// Rows that reset the state with s = {} start from a value-initialized TActionState: nothing
// selected, no rights.
TEST(ActionEnabling, EachRuleFollowsRightsFocusAndStates) {
  using A = TAction;
  // Some rows pin rules that are easy to break: SaveAll follows anyDatabaseSaveable and not the
  // selected database's modified flag. A list-focus delete is expected on even with deleteData
  // off, while the tree-focus row without delete is off. Repair stays on for an expired node,
  // which disables properties.
  const TCase cases[] = {
      {"nothing selected: new database", [](auto& s) { s = {}; }, A::NewDatabase, true},
      {"nothing selected: restore", [](auto& s) { s = {}; }, A::Restore, true},
      {"nothing selected: backup", [](auto& s) { s = {}; }, A::Backup, false},
      {"nothing selected: open", [](auto& s) { s = {}; }, A::Open, false},
      {"closed database: open", [](auto& s) { s.open = false; }, A::Open, true},
      {"closed database: close", [](auto& s) { s.open = false; }, A::Close, false},
      {"closed database: backup", [](auto& s) { s.open = false; }, A::Backup, true},
      {"closed database: new record", [](auto& s) { s.open = false; }, A::NewRecord, false},
      {"open database: open", [](auto&) {}, A::Open, false},
      {"unmodified: save", [](auto&) {}, A::Save, false},
      {"modified: save", [](auto& s) { s.modified = true; }, A::Save, true},
      {"modified, read only: save", [](auto& s) { s.modified = s.readOnly = true; }, A::Save, false},
      {"modified, shared: save", [](auto& s) { s.modified = s.concurrentWrite = true; }, A::Save, false},
      {"modified, name edited: save", [](auto& s) { s.modified = s.editingLabel = true; }, A::Save, false},
      {"some database saveable: save all", [](auto& s) { s = {}; s.anyDatabaseSaveable = true; }, A::SaveAll, true},
      {"none saveable: save all", [](auto& s) { s.modified = true; }, A::SaveAll, false},
      {"no administrator: properties", [](auto& s) { s.administrator = false; }, A::Properties, false},
      {"expired node: properties", [](auto& s) { s.realNode = false; }, A::Properties, false},
      {"expired node: repair", [](auto& s) { s.realNode = false; }, A::Repair, true},
      {"no administrator: repair", [](auto& s) { s.administrator = false; }, A::Repair, false},
      {"read only: synchronize", [](auto& s) { s.readOnly = true; }, A::Synchronize, false},
      {"no insert: new record", [](auto& s) { s.insertData = false; }, A::NewRecord, false},
      {"expired node: new record", [](auto& s) { s.realNode = false; }, A::NewRecord, false},
      {"nothing selected in list: clone", [](auto& s) { s.selectedRecords = 0; }, A::CloneRecord, false},
      {"two selected: clone", [](auto& s) { s.selectedRecords = 2; }, A::CloneRecord, true},
      {"two selected: edit", [](auto& s) { s.selectedRecords = 2; }, A::EditRecord, false},
      {"expired node, one selected: edit", [](auto& s) { s.realNode = false; }, A::EditRecord, true},
      {"tree, folder with delete: delete", [](auto&) {}, A::Delete, true},
      {"tree, folder without delete: delete", [](auto& s) { s.deleteData = false; }, A::Delete, false},
      {"tree, database node, administrator: delete", [](auto& s) { s.rootFolder = true; }, A::Delete, true},
      {"tree, database node, no administrator: delete",
       [](auto& s) { s.rootFolder = true; s.administrator = false; }, A::Delete, false},
      {"tree, closed database, administrator: delete",
       [](auto& s) { s.rootFolder = true; s.open = false; }, A::Delete, true},
      {"tree, expired node: delete", [](auto& s) { s.realNode = false; }, A::Delete, false},
      {"list, records selected: delete",
       [](auto& s) { s.focus = TPaneFocus::List; s.deleteData = false; }, A::Delete, true},
      {"list, none selected: delete",
       [](auto& s) { s.focus = TPaneFocus::List; s.selectedRecords = 0; }, A::Delete, false},
      {"root folder: rename", [](auto& s) { s.rootFolder = true; }, A::RenameFolder, false},
      {"no modify: rename", [](auto& s) { s.modifyData = false; }, A::RenameFolder, false},
      {"subfolder: folder properties", [](auto&) {}, A::FolderProperties, true},
      {"tree, root: copy", [](auto& s) { s.rootFolder = true; }, A::Copy, false},
      {"tree, subfolder: cut", [](auto&) {}, A::Cut, true},
      {"list, none selected: copy",
       [](auto& s) { s.focus = TPaneFocus::List; s.selectedRecords = 0; }, A::Copy, false},
      {"list, root's records: copy",
       [](auto& s) { s.focus = TPaneFocus::List; s.rootFolder = true; }, A::Copy, true},
      {"empty internal clipboard: paste", [](auto&) {}, A::Paste, false},
      {"items to paste: paste", [](auto& s) { s.clipboardHasItems = true; }, A::Paste, true},
      {"items to paste, no insert: paste",
       [](auto& s) { s.clipboardHasItems = true; s.insertData = false; }, A::Paste, false},
      {"empty undo list: undo", [](auto&) {}, A::Undo, false},
      {"undo list: undo", [](auto& s) { s.undoAvailable = true; }, A::Undo, true},
      {"list, two selected: action log",
       [](auto& s) { s.focus = TPaneFocus::List; s.selectedRecords = 2; }, A::ActionLog, false},
      {"one user: logon", [](auto&) {}, A::LogonAsUser, false},
      {"two users: logon", [](auto& s) { s.userCount = 2; }, A::LogonAsUser, true},
      {"two users: logoff", [](auto& s) { s.userCount = 2; }, A::Logoff, true},
      {"default user disabled: logoff",
       [](auto& s) { s.userCount = 2; s.defaultUserEnabled = false; }, A::Logoff, false},
      {"read only: setup columns", [](auto& s) { s.readOnly = true; }, A::SetupColumns, false},
      {"folder administrator only: customize",
       [](auto& s) { s.administrator = false; }, A::CustomizeFields, true},
      {"expired node: customize", [](auto& s) { s.realNode = false; }, A::CustomizeFields, false},
      {"closed database: search", [](auto& s) { s.open = false; }, A::Search, false},
      {"open database: search", [](auto&) {}, A::Search, true},
  };
  // A fresh baseline per row keeps one row's change from leaking into the next.
  for (const TCase& c : cases) {
    TActionState state = OpenFolder();
    c.change(state);
    EXPECT_EQ(EnabledActions(state)[c.action], c.enabled) << c.scenario;
  }
}

// CopyFieldEnabled takes whether the field is a password. Without viewPasswords only the
// non-password copy is allowed, and with 2 selected records even that is off.
TEST(ActionEnabling, CopyingAPasswordNeedsTheRightToViewIt) {
  TActionState state = OpenFolder();
  state.viewPasswords = false;
  const TEnabledActions actions = EnabledActions(state);
  EXPECT_TRUE(actions.CopyFieldEnabled(false));
  EXPECT_FALSE(actions.CopyFieldEnabled(true));
  state.selectedRecords = 2;
  EXPECT_FALSE(EnabledActions(state).CopyFieldEnabled(false));
}

// The caption is built as "Logoff " + currentUserName + "...", so "Anna" gives "Logoff Anna...".
TEST(ActionEnabling, TheLogoffCaptionNamesTheCurrentUser) {
  TActionState state = OpenFolder();
  state.currentUserName = "Anna";
  EXPECT_EQ(EnabledActions(state).logoffCaption, "Logoff Anna...");
}

// Unlike the table tests, these build TActionState with ActionStateFor from a real database opened
// in a session.
class ActionState : public test::TSessionTest {};

TEST_F(ActionState, GathersRightsAndStatesFromTheDatabase) {
  // The database is made with one listed user, "Reader". The state below counts 2 users.
  TPwdBase& base = AddDatabase("CVBase1.dat", "A", {{"Reader", "pw", "V"}});
  // The scripted front end answers the open prompt from this password queue.
  frontEnd.passwords.push_back(std::string(test::kTestPassword));
  ASSERT_TRUE(OpenDatabase(base));

  // The folder is the database itself, which ActionStateFor reports as the root folder.
  TActionSelection selection;
  selection.database = &base;
  selection.folder = &base;
  TActionState state = ActionStateFor(selection);
  EXPECT_TRUE(state.open);
  EXPECT_TRUE(state.rootFolder);
  EXPECT_TRUE(state.administrator);
  EXPECT_EQ(state.userCount, 2);
  // A freshly opened database has nothing to undo.
  EXPECT_FALSE(state.undoAvailable);

  // Adding and posting a subfolder is what makes undoAvailable true. Selecting that subfolder also
  // clears rootFolder.
  auto* folder = static_cast<TPwdFolder*>(base.Items->AddItem(kItemTypeFolder, false));
  folder->SetName("Sub");
  folder->Post();
  selection.folder = folder;
  state = ActionStateFor(selection);
  EXPECT_FALSE(state.rootFolder);
  EXPECT_TRUE(state.undoAvailable);
  EXPECT_TRUE(state.insertData);

  // A virtual node with no folder is not a real node, and insertData is reported off there too.
  selection.folder = nullptr;
  selection.virtualNode = true;
  state = ActionStateFor(selection);
  EXPECT_FALSE(state.realNode);
  EXPECT_FALSE(state.insertData);
}

}  // namespace
}  // namespace corvane
