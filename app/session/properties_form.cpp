/*
 * Derives each control's enabled state from the form state alone; every flag except editUser needs
 * `editable`, so the viewer may still open a selected user. Dependent flags chain on their parent,
 * e.g. backupDetails needs makeBackup both enabled and checked.
 */
#include "app/session/properties_form.h"

namespace corvane {

TPropertiesEnabled PropertiesEnabled(const TPropertiesFormState& state) {
  const bool edit = state.editable;
  TPropertiesEnabled on;
  on.editing = edit;
  on.manageLocations = edit && !state.optionsLocked;
  on.retypePassword = edit && state.passwordChanged;
  on.logActions = edit && state.logActionsAtStart;
  on.logServer = edit && state.logActions && !state.logActionsAtStart;
  on.skipMobileLogging = on.logActions && state.logActions;
  on.makeBackup = edit && state.individualBackup;
  on.backupDetails = on.makeBackup && state.makeBackup;
  on.closeWhenInactive = edit && state.overrideAutoClose;
  on.autoCloseSeconds = on.closeWhenInactive && state.closeWhenInactive;
  on.addUser = edit;
  on.editUser = state.selectedUser >= 0 && state.selectedUser < state.userCount;
  on.deleteUser = edit && on.editUser && state.selectedUser > 0;
  on.requireLogon = edit && state.userCount >= 2;
  on.autoLogon = edit && state.systemAccountListed;
  return on;
}

}  // namespace corvane
