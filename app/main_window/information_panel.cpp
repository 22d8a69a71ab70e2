/*
 * Decides whether the record list or the information panel is shown, and builds the panel's title
 * and links from the selected database, if any.
 */
#include "app/main_window/information_panel.h"

#include "app/locations/known_databases.h"
#include "app/main_window/messages.h"

namespace corvane {

bool ShowsRecordList(const TPwdBase* selected) { return selected && IsDatabaseOpen(*selected); }

TInformationPanel InformationPanelFor(const TPwdBase* selected, bool newDatabaseEnabled) {
  TInformationPanel panel;
  if (selected) {
    panel.title = DisplayName(*selected);
    // Links are appended in display order; Restore is added last in both branches.
    panel.links.push_back({TInfoLink::OpenDatabase, std::string(sinfo_opendatabase)});
    panel.links.push_back({TInfoLink::BackupDatabase, std::string(sinfo_backupdatabase)});
  } else {
    panel.title = std::string(snodatabasesinfolder);
    // With no database and the command disabled, the panel holds the Restore link alone.
    if (newDatabaseEnabled) panel.links.push_back({TInfoLink::CreateDatabase, std::string(sinfo_createdatabase)});
  }
  panel.links.push_back({TInfoLink::RestoreDatabase, std::string(sinfo_restoredatabase)});
  return panel;
}

}  // namespace corvane
