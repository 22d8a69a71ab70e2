/*
 * Builds the options editor's opening values from the folder list, the policies and the settings
 * store. A policy that is set replaces the stored value and marks its control as not editable.
 * Also holds the editor's small control rules: the password-length note, the form a chosen folder
 * takes in the list, and the lookup of a folder entry.
 */
#include "app/settings/options_read.h"

#include <algorithm>

#include "app/locations/path.h"
#include "app/messages.h"
#include "app/settings/app_path.h"
#include "app/settings/keys.h"
#include "app/settings/policies.h"
#include "app/settings/runtime_settings.h"
#include "app/settings/settings.h"
#include "platform/file_system.h"

namespace corvane {

namespace {

// Below this many characters the editor warns about the minimal length.
constexpr int kStrongPasswordLength = 8;

std::string FirstDatabaseFolder() {
  const std::vector<TDatabaseFolder>& folders = DatabaseFolders();
  return folders.empty() ? DefaultDatabaseFolder() : ExpandAppPath(folders.front().path);
}

}  // namespace

TOptionsValues ReadOptionsEditorValues() {
  TOptionsValues values;
  for (const TDatabaseFolder& folder : DatabaseFolders()) {
    if (folder.fromPolicy)
      ++values.policyFolderCount;
    else
      values.userFolders.push_back(ExpandAppPath(folder.path));
  }
  // The template box is shown only while no policy string names a template; an empty policy string
  // counts as none.
  values.templateShown = ReadPolicyString(policy::DbFileNameTemplate, "").empty();
  values.fileNameTemplate = GetDbFileNameTemplate();
  values.shownTemplate = values.fileNameTemplate;

  // The policies are read before the settings bracket opens; -1 stands for an absent
  // DisableAutoBackup.
  const std::int32_t backupPolicy = ReadPolicyInteger(policy::DisableAutoBackup, -1);
  const std::string backupFolderPolicy = ReadPolicyString(policy::AutoBackupFolder, "");
  TSettingsAccess access(false);
  values.minBasePassword = ReadSetting(setting::MinBasePassword);
  values.autoClose = ReadSetting(setting::AutoClose);
  values.autoCloseSeconds = std::to_string(ReadAutoCloseSeconds());
  values.defExpTimeEnabled = ReadSetting(setting::DefExpTimeEnabled);
  values.defExpTime = std::to_string(ReadSetting(setting::DefExpTime));
  values.defShowPassword = ReadSetting(setting::DefShowPassword);
  values.expandFolders = ReadSetting(setting::ExpandFolders);
  values.backupOnSaveEditable = backupPolicy == -1;
  // With the policy at 0 the box shows checked, and at any other set value unchecked; only with no
  // policy (-1) is the stored value shown.
  values.backupOnSave = values.backupOnSaveEditable ? ReadSetting(setting::BackupOnSave) : backupPolicy == 0;
  // A stored count of 0 or below shows as "1".
  values.backupCount = std::to_string(std::max(1, ReadSetting(setting::BackupCnt)));
  values.backupFolderEditable = backupFolderPolicy.empty();
  // With no policy folder, an unset BackupPath falls back to "Backup" under the first listed
  // folder (policy folders included), e.g. "D:/Db" gives "D:/Db/Backup".
  values.backupFolder = values.backupFolderEditable
                            ? ExpandAppPath(ReadSetting(setting::BackupPath, DefaultBackupFolder(FirstDatabaseFolder())))
                            : ExpandAppPath(backupFolderPolicy);
  return values;
}

TPasswordLengthNote PasswordLengthNote(int minimumLength) {
  if (minimumLength < kStrongPasswordLength) return {soptshortpasswordwarning, true};
  return {soptpasswordadvice, false};
}

std::string FolderListPath(std::string_view chosenPath) {
  while (!chosenPath.empty() && chosenPath.back() == '/') chosenPath.remove_suffix(1);
  // Only '/' is stripped: "/data//" gives "/data", and "///" leaves nothing, so "/".
  return chosenPath.empty() ? std::string("/") : std::string(chosenPath);
}

int FindFolderEntry(const std::vector<TDatabaseFolder>& folders, std::string_view path) {
  for (std::size_t i = 0; i < folders.size(); ++i)
    if (SameFileName(ExpandAppPath(folders[i].path), path)) return static_cast<int>(i);
  return -1;
}

}  // namespace corvane
