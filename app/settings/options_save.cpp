/*
 * Reads the options editor's values with policies applied, and saves them after OK. SaveOptions
 * first checks the folder list and then the file-name template, which may mean asking whether to
 * rename files. After those checks it clears check boxes whose boxes hold nothing usable, writes
 * the settings, calls the folder-list and rename hooks, and reapplies the runtime settings. A
 * refusal at any check returns before any write, so the editor can stay open with nothing changed.
 */
#include "app/settings/options_save.h"

#include <algorithm>
#include <optional>

#include "app/locations/folders.h"
#include "app/settings/app_path.h"
#include "app/front_end/busy_cursor.h"
#include "app/front_end/message_box.h"
#include "app/messages.h"
#include "app/settings/runtime_settings.h"
#include "app/settings/settings.h"
#include "app/settings/keys.h"
#include "app/settings/main_options.h"
#include "app/settings/policies.h"
#include "engine/messages.h"
#include "platform/error.h"
#include "platform/locale.h"

namespace corvane {

namespace {

// Strips only spaces and tabs from both ends; other white space stays.
std::string Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

// A box left empty, or at a count that means nothing, switches its check box off.
void ClearUnusableChecks(TOptionsValues& values) {
  if (Trimmed(values.defExpTime).empty()) values.defExpTimeEnabled = false;
  if (Trimmed(values.autoCloseSeconds).empty()) values.autoClose = false;
  // A count that does not parse, or one below 1 such as "0", turns backup on save off.
  const std::optional<std::int32_t> count = ParseInteger(values.backupCount);
  if (!count || *count < 1) values.backupOnSave = false;
}

void WriteValues(const TOptionsValues& values) {
  TSettingsAccess access(true);
  // If the store cannot be opened for writing, every write is skipped and no message is shown.
  if (!access) return;
  WriteSetting(setting::DefExpTimeEnabled, values.defExpTimeEnabled);
  WriteSettingText(setting::DefExpTime, values.defExpTime);
  WriteSetting(setting::AutoClose, values.autoClose);
  // A box that holds no number leaves the stored number as it was.
  if (const auto seconds = ParseInteger(values.autoCloseSeconds)) WriteSetting(setting::AutoCloseTimeSec, *seconds);
  WriteSetting(setting::MinBasePassword, values.minBasePassword);
  if (values.backupOnSaveEditable) WriteSetting(setting::BackupOnSave, values.backupOnSave);
  const std::optional<std::int32_t> count = ParseInteger(values.backupCount);
  // A count that is no number or is below 1 keeps the stored count.
  if (count && *count >= 1) WriteSetting(setting::BackupCnt, *count);
  // Settings that a policy decides are not written; the folder is stored in its "%APP%" form.
  if (values.backupFolderEditable) WriteSetting(setting::BackupPath, CompactAppPath(values.backupFolder));
  WriteSetting(setting::DefShowPassword, values.defShowPassword);
  WriteSetting(setting::ExpandFolders, values.expandFolders);
  if (values.templateShown) WriteSetting(setting::DbFileNameTemplate, values.fileNameTemplate);
  access.Close();
}

}  // namespace

TOptionsValues ReadOptionsValues() {
  TOptionsValues values;
  for (const TDatabaseFolder& folder : DatabaseFolders()) {
    if (folder.fromPolicy)
      ++values.policyFolderCount;
    else
      values.userFolders.push_back(ExpandAppPath(folder.path));
  }
  TSettingsAccess access(false);
  // The template as the program finds the files by it.
  const TMainOption& fileNameTemplate = MainOptionOf(setting::DbFileNameTemplate);
  // EffectiveOptionValue is read inside the open bracket; a policy that sets the template hides
  // the box.
  values.templateShown = !OptionLocked(fileNameTemplate);
  values.fileNameTemplate = values.shownTemplate = EffectiveOptionValue(fileNameTemplate);
  values.minBasePassword = ReadSetting(setting::MinBasePassword);
  values.autoClose = ReadSetting(setting::AutoClose);
  values.autoCloseSeconds = std::to_string(ReadAutoCloseSeconds());
  values.defExpTimeEnabled = ReadSetting(setting::DefExpTimeEnabled);
  values.defExpTime = std::to_string(ReadSetting(setting::DefExpTime));
  values.defShowPassword = ReadSetting(setting::DefShowPassword);
  values.expandFolders = ReadSetting(setting::ExpandFolders);
  const TMainOption& backupOnSave = MainOptionOf(setting::BackupOnSave);
  values.backupOnSaveEditable = !OptionLocked(backupOnSave);
  // Yes/no options come back as "true" or "false", so this comparison gives the box's state.
  values.backupOnSave = EffectiveOptionValue(backupOnSave) == "true";
  values.backupCount = std::to_string(std::max(1, ReadSetting(setting::BackupCnt)));
  values.backupFolderEditable = !OptionLocked(MainOptionOf(setting::BackupPath));
  values.backupFolder = EffectiveOptionValue(MainOptionOf(setting::BackupPath));
  return values;
}

TOptionsSaveResult SaveOptions(TOptionsValues& values, const TOptionsSaveHooks& hooks) {
  if (values.policyFolderCount == 0 && values.userFolders.empty()) {
    MsgBox(soptnofolders, kMbIconError);
    return TOptionsSaveResult::FixFolders;
  }
  bool renameFiles = false;
  if (values.templateShown) {
    // The trimmed template is kept in values, so the editor shows it even when a later step stops
    // the save.
    values.fileNameTemplate = Trimmed(values.fileNameTemplate);
    if (values.fileNameTemplate.find('*') == std::string::npos) {
      MsgBox(soptinvalidtemplate, kMbIconError);
      return TOptionsSaveResult::FixTemplate;
    }
    // The question is asked only when the template differs from the one shown at opening. Yes
    // renames the files after the writes, No puts the old template back and saves the rest, and
    // Cancel stops with nothing written.
    if (values.fileNameTemplate != values.shownTemplate) {
      const std::string question = FormatMessage(soptrenametemplate, values.fileNameTemplate);
      switch (MsgBox(question, kMbYesNoCancel | kMbIconQuestion | kMbDefButton2)) {
        case kIdYes:
          renameFiles = true;
          break;
        case kIdNo:
          values.fileNameTemplate = values.shownTemplate;
          break;
        default:
          return TOptionsSaveResult::Canceled;
      }
    }
  }

  // From here the save runs to the end or to the first TError; writes done before the error are
  // not undone here.
  TBusyCursor busy;
  ClearUnusableChecks(values);
  try {
    WriteValues(values);
    if (hooks.saveUserFolders) hooks.saveUserFolders(values.userFolders);
    // Files are renamed only after the new template is written and the folders are saved; an empty
    // hook is skipped.
    if (renameFiles && hooks.renameDatabaseFiles) hooks.renameDatabaseFiles(values.fileNameTemplate);
  } catch (const TError& error) {
    ShowError(error);
    return TOptionsSaveResult::Failed;
  }
  // Reached only after a save without error, so the runtime copies pick up the new values.
  ApplySettings();
  return TOptionsSaveResult::Saved;
}

}  // namespace corvane
