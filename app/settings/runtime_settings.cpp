/*
 * Keeps one process-wide set of runtime copies of the settings and refreshes them from the store.
 * ApplySettings reloads the working values and ReadUiSettings the font and scale; each opens its
 * own read bracket. When the store cannot be opened, the copies it would read stay as they were.
 */
#include "app/settings/runtime_settings.h"

#include <algorithm>

#include "app/settings/app_path.h"
#include "app/front_end/front_end.h"
#include "app/settings/settings.h"
#include "app/settings/keys.h"
#include "platform/clock.h"
#include "platform/codepage.h"

namespace corvane {

namespace {

TRuntimeSettings& Copies() {
  static TRuntimeSettings copies;
  return copies;
}

std::uint32_t AutoCloseInterval() {
  if (!ReadSetting(setting::AutoClose)) return 0;
  // The seconds are multiplied in 64 bits, then clamped to the minimum interval and the 32-bit
  // maximum; e.g. 30 gives 30000, and 0 or a negative count gives the minimum.
  const std::int64_t ms = static_cast<std::int64_t>(ReadAutoCloseSeconds()) * 1000;
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(ms, kMinAutoCloseIntervalMs, UINT32_MAX));
}

}  // namespace

const TRuntimeSettings& RuntimeSettings() { return Copies(); }

void ResetRuntimeSettings() { Copies() = TRuntimeSettings(); }

std::string DefaultBackupFolder(std::string_view firstDatabaseFolder) {
  std::string folder(firstDatabaseFolder);
  // A separator is added only when missing: "D:/Db" and "D:/Db/" both give "D:/Db/Backup".
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + "Backup";
}

void SetDefaultBackupFolder(std::string_view folder) { Copies().backupFolder = folder; }

void ApplySettings() {
  TRuntimeSettings& copies = Copies();
  // The idle clock restarts even when the store cannot be opened.
  copies.lastActivityTick = Clock().TickCount();
  TSettingsAccess access(false);
  if (access) {
    copies.autoCloseIntervalMs = AutoCloseInterval();
    // These three fall back to the current copies, so an unset BackupPath keeps the folder set by
    // SetDefaultBackupFolder.
    copies.minBasePassword = ReadSetting(setting::MinBasePassword, copies.minBasePassword);
    copies.backupCount = ReadSetting(setting::BackupCnt, copies.backupCount);
    copies.backupFolder = ExpandAppPath(ReadSetting(setting::BackupPath, copies.backupFolder));
    copies.backupOnSave = ReadSetting(setting::BackupOnSave);
    copies.expandFolders = ReadSetting(setting::ExpandFolders);
    copies.defShowPassword = ReadSetting(setting::DefShowPassword);
    copies.defExpTimeEnabled = ReadSetting(setting::DefExpTimeEnabled);
    copies.defExpTime = ReadSetting(setting::DefExpTime);
    access.Close();
  }
  if (TFrontEnd* frontEnd = InstalledFrontEnd()) frontEnd->RepaintTree();
}

void ReadUiSettings() {
  TRuntimeSettings& copies = Copies();
  TSettingsAccess access(false);
  if (!access) return;
  copies.uiFont = ReadSetting(setting::UiFont);
  const std::int32_t percent = ReadSetting(setting::UiScaling);
  // A percent of 0 gives 1.0; 125 gives 1.25.
  copies.uiScale = percent == 0 ? 1.0 : percent / 100.0;
  access.Close();
}

void ApplyCodePageSetting() {
  std::int32_t codePage = setting::CodePage.defaultValue;
  TSettingsAccess access(false);
  if (access) {
    codePage = ReadSetting(setting::CodePage);
    access.Close();
  }
  // SetCodePage is always called; when the store cannot be opened, it gets the key's default.
  SetCodePage(codePage);
}

void NoteUserActivity() { Copies().lastActivityTick = Clock().TickCount(); }

}  // namespace corvane
