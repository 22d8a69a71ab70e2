/*
 * Restores a database from a chosen backup. The backup's stored name is read through a temporary
 * TPwdBase and matched against the known databases. When a database has that name, the person
 * picks over-existing, as-new or cancel. PlaceFor then finds a folder that can take the file, and
 * CopyInto copies while keeping the target's attributes. Finally the databases are rescanned and
 * the restore is reported.
 */
#include "app/backup/restore.h"

#include "app/settings/app_path.h"
#include "app/backup/backup.h"
#include "app/system/file_time_text.h"
#include "app/front_end/front_end.h"
#include "app/locations/known_databases.h"
#include "app/locations/folders.h"
#include "app/locations/file_names.h"
#include "app/locations/path.h"
#include "app/front_end/message_box.h"
#include "app/settings/runtime_settings.h"
#include "app/session/close.h"
#include "app/session/modal.h"
#include "engine/dbfile.h"
#include "engine/messages.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/folders.h"

namespace corvane {

namespace {

// The name stored in the backup's header, read without its password.
std::string BackupName(const std::string& backup) {
  // The header is checked before loading, so a file that is not a database fails with the
  // invalid-signature error.
  if (!ReadDbFileHeader(backup)) throw TError(FormatMessage(serr_invalidsignature, backup));
  TPwdBase temporary;
  temporary.FileName = backup;
  // Loaded only to read Name, then closed.
  temporary.LoadFromFile();
  temporary.Close();
  return temporary.Name;
}

bool FolderCanTake(const std::string& folder) {
  try {
    // A creation error means the folder cannot take the file; otherwise it counts only if it then
    // exists.
    CreateFolder(folder);
  } catch (const TError&) {
    return false;
  }
  return FolderExists(folder);
}

// Copies the backup over `target`, which keeps its attributes (read-only included).
void CopyInto(const std::string& backup, const std::string& target) {
  const std::optional<TFileInfo> before = FindFile(target);
  // Read-only is cleared first so the copy can overwrite the file.
  if (before && before->IsReadOnly()) SetReadOnly(target, false);
  try {
    CopyFile(backup, target);
  } catch (const TError&) {
    // On failure, the original attributes are put back when the file still exists, then the error
    // goes on.
    if (before && FileExists(target)) SetAttributes(target, before->attributes);
    throw;
  }
  if (before) SetAttributes(target, before->attributes);
}

// The target, or a new name in the first other folder that can take the file.
std::optional<std::string> PlaceFor(const std::string& target) {
  const std::string targetFolder = FolderOfFile(target);
  if (FolderCanTake(targetFolder)) return target;
  for (const TDatabaseFolder& entry : DatabaseFolders()) {
    const std::string folder = ExpandAppPath(entry.path);
    // The target's own folder was already tried, so it is skipped after normalisation.
    if (NormalFolder(folder) == NormalFolder(targetFolder)) continue;
    // A new file name in that folder, not the target's name.
    if (FolderCanTake(folder)) return NewDatabaseFileName(folder);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> RestoreCommand() {
  // The modal phase is held for the whole command, dialogs included.
  const TModalPhase modal;
  TFileChoice choice;
  choice.title = srestorechoosetitle;
  choice.filters = {{std::string(sbackupfilesfilter), "*." + std::string(kBackupExtension)},
                    {std::string(sallfilesfilter), "*"}};
  choice.startFolder = ExpandAppPath(RuntimeSettings().backupFolder);
  choice.defaultExtension = kBackupExtension;
  const std::optional<std::string> backup = FrontEnd().ChooseFileToOpen(choice);
  if (!backup) return std::nullopt;

  std::string target = NewDatabaseFileName();
  const std::string name = BackupName(*backup);
  TPwdBase* existing = nullptr;
  for (TKnownDatabase& known : KnownDatabases())
    if (known.base->Name == name) {
      existing = known.base.get();
      break;
    }
  if (existing) {
    TRestoreQuestion question;
    question.message = MessageText(FormatMessage(srestoresamename, DatabaseName(*existing)));
    question.backupModified = FileTimeText(*backup);
    question.existingModified = FileTimeText(existing->FileName);
    switch (FrontEnd().AskRestore(question)) {
      case TRestoreChoice::Cancel:
        return std::nullopt;
      case TRestoreChoice::OverExisting:
        target = existing->FileName;
        // When closing is refused, nothing has been copied yet and the command ends.
        if (IsDatabaseOpen(*existing) && !CloseDatabase(*existing)) return std::nullopt;
        break;
      case TRestoreChoice::AsNew:
        // A new name in the existing database's folder.
        target = NewDatabaseFileName(FolderOfFile(existing->FileName));
        break;
    }
  }

  const std::optional<std::string> place = PlaceFor(target);
  if (!place) {
    MsgBox(srestorenolocation, kMbOk | kMbIconError);
    return std::nullopt;
  }
  CopyInto(*backup, *place);
  RefreshDatabases(true, false);
  // After the rescan, the restored file is named by its database name when found, else by its file
  // name.
  const TPwdBase* restored = FindKnownDatabase(*place);
  MsgBox(FormatMessage(srestoredone, restored ? DatabaseName(*restored) : NameOfFile(*place)),
         kMbOk | kMbIconInformation);
  return *place;
}

}  // namespace corvane
