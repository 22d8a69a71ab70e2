// The commands on whole databases: new database, save all, properties,
// synchronise, repair, logon and logoff, and deleting a database.

#include <QTreeView>

#include "app/front_end/message_box.h"
#include "app/locations/known_databases.h"
#include "app/main_window/new_database.h"
#include "app/main_window/tree_commands.h"
#include "app/session/logon.h"
#include "app/session/properties.h"
#include "app/session/save.h"
#include "app/session/state.h"
#include "ui/main_window/main_window.h"
#include "ui/models/database_tree_model.h"

namespace corvane {

void TMainWindow::NewDatabase() {
  TPwdBase* base = nullptr;
  RunCommand([&] { base = NewDatabaseCommand(); });
  if (!base) return;
  TMemory memory = Remember();
  Restore(memory);
  memory.selected = treeModel_->KeyOf(treeModel_->IndexOfDatabase(*base));
  Restore(memory);
}

void TMainWindow::SaveAll() {
  // Each error is shown on its own; the others are saved all the same.
  for (TKnownDatabase& known : KnownDatabases()) {
    TPwdBase& base = *known.base;
    if (IsDatabaseOpen(base) && base.Modified && !base.ReadOnly && !base.ConcurrentWrite)
      RunCommand([&] { SaveDatabase(base, /*makeBackup=*/true); });
  }
  RepaintTree();
}

void TMainWindow::EditProperties() {
  TPwdBase* base = CurrentDatabase();
  if (!base) return;
  bool confirmed = false;
  RunCommand([&] { confirmed = EditDatabaseProperties(*base, /*fromLogging=*/false); });
  if (confirmed) RefreshAll(false, false);
}

void TMainWindow::Synchronize() {
  TPwdBase* base = CurrentDatabase();
  if (!base) return;
  bool confirmed = false;
  RunCommand([&] { confirmed = SynchronizeDialog(this, *base); });
  if (confirmed) RefreshAll(false, false);
}

void TMainWindow::Repair() {
  TPwdBase* base = CurrentDatabase();
  if (!base) return;
  RunCommand([&] { RepairCommand(*base); });
  RefreshAll(false, false);
}

void TMainWindow::LogonAsUser() {
  TPwdBase* base = CurrentDatabase();
  if (!base) return;
  bool loggedOn = false;
  RunCommand([&] { loggedOn = Logon(*base, /*logAction=*/true); });
  if (loggedOn) {
    RunCommand([&] { UpdateDatabaseState(*base, /*showMessage=*/true, /*recheck=*/true); });
    RefreshAll(false, false);
  }
}

void TMainWindow::LogoffUser() {
  TPwdBase* base = CurrentDatabase();
  if (!base) return;
  RunCommand([&] { Logoff(*base); });
  RefreshAll(false, false);
}

void TMainWindow::DeleteDatabase() {
  TPwdBase* base = CurrentDatabase();
  if (!base) return;
  const QString key = treeModel_->KeyOf(treeModel_->IndexOfDatabase(*base));
  bool deleted = false;
  RunCommand([&] { deleted = DeleteDatabaseCommand(*base); });
  // Deleted or not, the tree shows the list as it is now (a database whose
  // file could not be deleted stays).
  ShowAgain(deleted ? QString() : key);
}

}  // namespace corvane
