#pragma once
// Which of the main window's commands may run now: one rule per command over
// the selection in the tree and the list, the focus, the current user's
// rights and the state of the databases. The window asks again after every
// selection, focus or state change and after every command.

#include <bitset>
#include <string>
#include <vector>

namespace corvane {

class TPwdBase;
class TPwdFolder;
class TPwdPassword;

// Every command of the main window, in menu order. The per-field "Copy %s
// to clipboard" commands are asked for with CopyFieldEnabled.
enum class TAction {
  NewDatabase,
  Open,
  Close,
  Save,
  SaveAll,
  Properties,
  Backup,
  Restore,
  Synchronize,
  Repair,
  NewRecord,
  CloneRecord,
  EditRecord,
  Delete,
  NewFolder,
  RenameFolder,
  FolderProperties,
  Options,
  Switch,
  Copy,
  Cut,
  Paste,
  Undo,
  ActionLog,
  LogonAsUser,
  Logoff,
  SetupColumns,
  CustomizeFields,
  Search,
  About,
  Count
};

// Which of the two panes has (or last had) the keyboard focus.
enum class TPaneFocus { Tree, List };

// The facts the rules read, gathered by ActionStateFor (or set by hand).
struct TActionState {
  bool databaseSelected = false;
  bool open = false;
  bool realNode = false;    // a database or folder node, not "Expired records"
  bool rootFolder = false;  // the selected folder is the database's root
  bool modified = false;
  bool readOnly = false;
  bool concurrentWrite = false;
  bool editingLabel = false;        // a folder name is being edited in the tree
  bool anyDatabaseSaveable = false; // some known database as "Save all" wants it
  // The current user's rights: on the database, on the selected folder, and
  // "View passwords" on the focused record.
  bool administrator = false;
  bool folderAdministrator = false;
  bool insertData = false;
  bool modifyData = false;
  bool deleteData = false;
  bool viewPasswords = false;
  TPaneFocus focus = TPaneFocus::Tree;
  int selectedRecords = 0;
  bool clipboardHasItems = false;  // the internal (copy, cut, paste) clipboard
  bool undoAvailable = false;
  int userCount = 0;
  bool defaultUserEnabled = false;
  std::string currentUserName;  // UTF-8
};

struct TEnabledActions {
  std::bitset<static_cast<std::size_t>(TAction::Count)> enabled;
  std::string logoffCaption;  // "Logoff <current user>...", UTF-8
  // "Copy %s to clipboard" of a password field needs "View passwords" too.
  bool copyFields = false;
  bool copyPasswordFields = false;

  bool operator[](TAction action) const { return enabled[static_cast<std::size_t>(action)]; }
  bool CopyFieldEnabled(bool passwordField) const { return passwordField ? copyPasswordFields : copyFields; }
};

// The rules themselves.
TEnabledActions EnabledActions(const TActionState& state);

// What the window has selected: the database of the selected node (nullptr:
// none), the selected folder (nullptr for "Expired records"), the records
// selected in the list and the focused one.
struct TActionSelection {
  TPwdBase* database = nullptr;
  TPwdFolder* folder = nullptr;
  bool virtualNode = false;
  TPaneFocus focus = TPaneFocus::Tree;
  std::vector<TPwdPassword*> selectedRecords;
  TPwdPassword* focusedRecord = nullptr;
  bool editingLabel = false;
  bool clipboardHasItems = false;
};

// Gathers the facts from the engine and the known databases.
TActionState ActionStateFor(const TActionSelection& selection);

}  // namespace corvane
