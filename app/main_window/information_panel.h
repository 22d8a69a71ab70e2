#pragma once
// The information panel that takes the record list's place while no open
// database is selected: a title and the links that fit the selection.

#include <string>
#include <vector>

#include "engine/base.h"

namespace corvane {

enum class TInfoLink { OpenDatabase, CreateDatabase, BackupDatabase, RestoreDatabase };

struct TInfoLinkText {
  TInfoLink link;
  std::string text;
  bool operator==(const TInfoLinkText&) const = default;
};

struct TInformationPanel {
  std::string title;  // UTF-8
  std::vector<TInfoLinkText> links;
};

// Whether the record list is shown for `selected` (the database of the
// selected node, nullptr for none): only for an open one. Otherwise the panel.
bool ShowsRecordList(const TPwdBase* selected);

// The panel for `selected`: its display name with "Open database", "Backup
// database" and "Restore database from backup"; for none, "There are no
// databases in selected folder." with "Create database" (while
// `newDatabaseEnabled`) and "Restore database from backup".
TInformationPanel InformationPanelFor(const TPwdBase* selected, bool newDatabaseEnabled);

}  // namespace corvane
