/*
 * Reads a database's settings into the dialog's values and writes the changed ones back.
 * ReadDatabaseProperties puts the program's settings in place of a backup count, backup folder or
 * timeout the database leaves at 0 or empty. ApplyDatabaseProperties compares the dialog against a
 * fresh read taken inside the write bracket, so such a shown default is stored only when the
 * dialog changed it. The editor is one file-local function object, run within a modal phase.
 */
#include "app/session/properties.h"

#include <utility>

#include "app/settings/app_path.h"
#include "app/backup/backup.h"
#include "app/front_end/front_end.h"
#include "app/locations/known_databases.h"
#include "app/locations/path.h"
#include "app/settings/runtime_settings.h"
#include "app/session/close.h"
#include "app/session/modal.h"
#include "app/session/open.h"
#include "app/session/state.h"
#include "app/session/write_bracket.h"
#include "engine/secure_buffer.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/folders.h"

namespace corvane {

namespace {

// Empty until SetDatabasePropertiesEditor installs one, so EditDatabaseProperties returns false
// until then.
TPropertiesEditor installedEditor;

// Strips spaces, tabs and line breaks at both ends; "  a b \r" gives "a b", an all-blank text
// gives "".
std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Built with nullptr and filled by AssignFrom: a list the dialog may change without touching the
// database's own.
std::unique_ptr<TPwdBaseUsersList> CopyOfUsers(const TPwdBaseUsersList& users) {
  auto copy = std::make_unique<TPwdBaseUsersList>(nullptr);
  copy->AssignFrom(users);
  return copy;
}

// Links match by guid and position; a missing links list counts as 0 entries, so none and an empty
// list are equal.
bool SameLinks(const TPwdBaseUser& a, const TPwdBaseUser& b) {
  const TPwdBaseUsersList* linksA = a.LinksIfAny();
  const TPwdBaseUsersList* linksB = b.LinksIfAny();
  const int countA = linksA ? linksA->Count() : 0;
  const int countB = linksB ? linksB->Count() : 0;
  if (countA != countB) return false;
  for (int i = 0; i < countA; ++i)
    if ((*linksA)[i]->Guid() != (*linksB)[i]->Guid()) return false;
  return true;
}

// Compared entry by entry in order, so a reordered list counts as different and is applied.
bool SameUsers(const TPwdBaseUsersList& a, const TPwdBaseUsersList& b) {
  if (a.Count() != b.Count()) return false;
  for (int i = 0; i < a.Count(); ++i) {
    const TPwdBaseUser& x = *a[i];
    const TPwdBaseUser& y = *b[i];
    // Description, account and id count too: a change of them alone is kept.
    if (x.Name() != y.Name() || x.PasswordDigest() != y.PasswordDigest() || x.UserType() != y.UserType() ||
        x.Rights() != y.Rights() || x.Enabled() != y.Enabled() || !SameLinks(x, y) ||
        x.Description() != y.Description() || x.AccountId() != y.AccountId() || x.Guid() != y.Guid())
      return false;
  }
  return true;
}

// Sets `field` to `value` when they differ; true when it changed.
template <class T, class U>
bool Change(T& field, const U& value) {
  // Both the test and the store go through the field's type, so the value is compared as it would
  // be stored.
  if (field == static_cast<T>(value)) return false;
  field = static_cast<T>(value);
  return true;
}

// Closes the database, moves its file to `target` and opens it again with
// the password it had. False when the person cancelled the close.
bool MoveDatabaseFile(TPwdBase& base, const std::string& target) {
  // Copied before the close, so the reopen has the password whatever closing does to the
  // database's fields.
  const TSecretText password(base.Password);
  if (!CloseDatabase(base)) return false;
  CreateFolder(FolderOfFile(target));
  RenameFile(base.FileName, target);
  base.FileName = target;
  TOpenOptions options;
  options.password = &password;
  // Its result is not used; ApplyDatabaseProperties checks IsDatabaseOpen afterwards.
  OpenDatabase(base, options);
  return true;
}

void ApplyUsers(TPwdBase& base, const TPwdBaseUsersList& users) {
  if (SameUsers(*base.Users, users)) return;
  // Taken before the list is replaced, since the lookup below runs against the new list.
  const TGuid current = base.CurrentIdentities.empty() ? TGuid{} : base.CurrentIdentities.front();
  base.Users->AssignFrom(users);
  // A database left with only the default user gets an empty password for that user.
  if (base.Users->Count() == 1) (*base.Users)[0]->SetPassword("");
  base.SetModified(true);
  // The session's rights come from the new list; a user who is gone leaves
  // the default user in charge.
  base.Logon(base.Users->FindByGuid(current) ? current : (*base.Users)[0]->Guid());
}

// Sets every value that differs. True when the action logging changed.
bool ApplyValues(TPwdBase& base, const TDatabaseProperties& values, const TDatabaseProperties& before) {
  bool modified = false;
  // The name is compared in UTF-8 against the values read before and converted only when it
  // differs.
  if (values.name != before.name) {
    base.SetName(Utf8ToAnsi(values.name));
    modified = true;
  }
  // The placeholder means the box was not touched; an empty password or one equal to the current
  // one after conversion keeps the old one, and the old one is wiped before it is replaced.
  if (values.password.Text() != kPasswordPlaceholder) {
    TSecretText password(PasswordToAnsi(values.password.Text()));
    if (!password.Empty() && password.Text() != base.Password) {
      WipeString(base.Password);
      base.Password = password.Text();
      modified = true;
    }
  }
  modified |= Change(base.Algorithms, values.algorithms);
  modified |= Change(base.RequireLogon, values.requireLogon);
  modified |= Change(base.AutoLogonWindowsUser, values.autoLogonSystemUser);
  modified |= Change(base.LogChanges, values.logChanges);
  modified |= Change(base.ConcurrentWrite, values.concurrentWrite);
  modified |= Change(base.Description, Utf8ToAnsi(Trimmed(values.description)));
  modified |= Change(base.OptionFlags, values.optionFlags);
  // These three are stored only when the dialog moved them off the values read before, which hold
  // the program's settings for 0 or empty fields: database 0, program 5, dialog 5 stores nothing.
  if (values.backupCount != before.backupCount) modified |= Change(base.BackupCount, values.backupCount);
  if (values.backupFolder != before.backupFolder)
    modified |= Change(base.BackupFolder, CompactAppPath(values.backupFolder));
  if (values.autoCloseSeconds != before.autoCloseSeconds)
    modified |= Change(base.AutoCloseSeconds, values.autoCloseSeconds);
  // Tracked apart from `modified`, since only a change of logging makes ApplyDatabaseProperties
  // save at once.
  bool loggingChanged = Change(base.LogActions, values.logActions);
  loggingChanged |= Change(base.LogServer, Utf8ToAnsi(Trimmed(values.logServer)));
  if (modified || loggingChanged) base.SetModified(true);
  // ApplyUsers marks the database modified itself; a change of users alone does not count in the
  // returned value.
  if (values.users) ApplyUsers(base, *values.users);
  return loggingChanged;
}

}  // namespace

TDatabaseProperties ReadDatabaseProperties(const TPwdBase& base) {
  TDatabaseProperties values;
  values.name = DatabaseName(base);
  values.fileName = base.FileName;
  values.description = AnsiToUtf8(base.Description);
  if (!base.Password.empty()) values.password = TSecretText(kPasswordPlaceholder);
  values.algorithms = base.Algorithms;
  values.logServer = AnsiToUtf8(base.LogServer);
  values.users = CopyOfUsers(*base.Users);
  values.requireLogon = base.RequireLogon;
  values.autoLogonSystemUser = base.AutoLogonWindowsUser;
  values.concurrentWrite = base.ConcurrentWrite;
  values.logActions = base.LogActions;
  values.logChanges = base.LogChanges;
  values.optionFlags = base.OptionFlags;
  // 0 or empty fields show the program's settings; a 300000 ms program interval shows as 300
  // seconds.
  values.backupCount = base.BackupCount != 0 ? base.BackupCount : RuntimeSettings().backupCount;
  values.backupFolder = base.BackupFolder.empty() ? BackupSettingsFor(base).folder : ExpandAppPath(base.BackupFolder);
  values.autoCloseSeconds = base.AutoCloseSeconds != 0
                                ? base.AutoCloseSeconds
                                : static_cast<std::int32_t>(RuntimeSettings().autoCloseIntervalMs / 1000);
  return values;
}

bool PropertiesEditable(const TPwdBase& base) {
  // A database without a file may be edited by anyone; an existing one needs write access and the
  // right "A".
  if (!FileExists(base.FileName)) return true;
  return !base.ReadOnly && base.HasRights(nullptr, "A");
}

void ApplyDatabaseProperties(TPwdBase& base, TDatabaseProperties& values) {
  if (!FileExists(base.FileName)) {
    base.FileName = values.fileName;
  } else if (values.moveConfirmed && !SameFileName(values.fileName, base.FileName)) {
    MoveDatabaseFile(base, values.fileName);
    // After a cancelled close the database is still open and the values are applied under its old
    // file; only a database left closed stops here.
    if (!IsDatabaseOpen(base)) return;
  }
  // The bracket comes before the read of `before`, since it may take in another writer's saved
  // changes that the comparison must include.
  TWriteBracket bracket(base);
  const TDatabaseProperties before = ReadDatabaseProperties(base);
  const bool loggingChanged = ApplyValues(base, values, before);
  if (loggingChanged) {
    bracket.Save(/*makeBackup=*/true);
  } else if (base.ConcurrentWrite) {
    if (base.Modified)
      bracket.Save(/*makeBackup=*/true);
    else
      ReleaseFileStream(base);
  }
  // A user who gave up his own right to change the database would be left
  // with changes that can no longer be saved: they are saved while he may.
  if (base.Modified && !base.ReadOnly && !base.Password.empty() && !UserMayModify(base))
    bracket.Save(/*makeBackup=*/true);
  // The access is decided again (with the read-only message) only for a database that has a
  // password.
  if (!base.Password.empty()) UpdateDatabaseState(base, /*showMessage=*/true, /*recheck=*/true);
}

void SetDatabasePropertiesEditor(TPropertiesEditor editor) { installedEditor = std::move(editor); }

// The modal phase holds timer work off while the dialog runs.
bool EditDatabaseProperties(TPwdBase& base, bool fromLogging) {
  if (!installedEditor) return false;
  TModalPhase modal;
  return installedEditor(base, fromLogging);
}

}  // namespace corvane
