/*
 * Brings up the program's services in a fixed order, starting with the settings store, and tears
 * them down again. A bad code page setting does not stop the start.
 */
#include "app/startup/services.h"

#include "app/settings/app_path.h"
#include "app/locations/folder_watch_poll.h"
#include "app/front_end/front_end.h"
#include "app/locations/folders.h"
#include "app/front_end/message_box.h"
#include "app/settings/runtime_settings.h"
#include "app/settings/settings.h"
#include "platform/error.h"

namespace corvane {

void StartApplicationServices(const std::string& programFolder) {
  StartSettings(programFolder);
  LoadDatabaseFolders();
  const std::vector<TDatabaseFolder>& folders = DatabaseFolders();
  // Set before ApplySettings, which replaces it only when the settings name another folder. With
  // no database folder, nothing is set here.
  if (!folders.empty()) SetDefaultBackupFolder(DefaultBackupFolder(ExpandAppPath(folders.front().path)));
  ApplySettings();
  try {
    ApplyCodePageSetting();
  } catch (const TError& error) {
    if (InstalledFrontEnd()) ShowError(error);
  }
  ReadUiSettings();
}

void StopApplicationServices() {
  FolderChanges().Watch({});
  StopSettings();
}

}  // namespace corvane
