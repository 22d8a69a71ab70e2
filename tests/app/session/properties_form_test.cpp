/*
 * Checks PropertiesEnabled, which takes a TPropertiesFormState of the dialog's values and returns
 * a TPropertiesEnabled saying which controls may be used. Each test sets state fields and reads
 * flags, so it needs no database or front end.
 */
#include "app/session/properties_form.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// A default state leaves the retype box off until the password is marked changed.
TEST(PropertiesFormTest, RetypeFollowsThePasswordAndTheViewerEnablesNothing) {
  TPropertiesFormState state;
  EXPECT_FALSE(PropertiesEnabled(state).retypePassword);
  state.passwordChanged = true;
  EXPECT_TRUE(PropertiesEnabled(state).retypePassword);

  // Every parent box is checked here, so the flags that stay off show that editable false turns
  // them off.
  state = {.editable = false, .passwordChanged = true, .logActionsAtStart = true, .logActions = true,
           .individualBackup = true, .makeBackup = true, .overrideAutoClose = true, .closeWhenInactive = true,
           .userCount = 3, .systemAccountListed = true, .selectedUser = 1};
  const TPropertiesEnabled viewer = PropertiesEnabled(state);
  EXPECT_FALSE(viewer.editing || viewer.manageLocations || viewer.retypePassword || viewer.logActions ||
               viewer.skipMobileLogging || viewer.makeBackup || viewer.backupDetails || viewer.closeWhenInactive ||
               viewer.autoCloseSeconds || viewer.addUser || viewer.deleteUser || viewer.requireLogon ||
               viewer.autoLogon);
  EXPECT_TRUE(viewer.editUser);  // the viewer may still look at an entry
}

// logActions is enabled only when logging was on at start: it can be switched off but never on.
// skipMobileLogging follows the current logActions value.
TEST(PropertiesFormTest, LoggingCanBeSwitchedOffButNotOn) {
  TPropertiesFormState state;
  EXPECT_FALSE(PropertiesEnabled(state).logActions);
  state.logActionsAtStart = state.logActions = true;
  TPropertiesEnabled on = PropertiesEnabled(state);
  EXPECT_TRUE(on.logActions);
  EXPECT_TRUE(on.skipMobileLogging);
  EXPECT_FALSE(on.logServer);  // the database logs already: its server stays
  state.logActions = false;
  on = PropertiesEnabled(state);
  EXPECT_TRUE(on.logActions);
  EXPECT_FALSE(on.skipMobileLogging);
}

// Checked boxes are not enough: makeBackup needs individualBackup, closeWhenInactive needs
// overrideAutoClose, and the detail flags also need their own box checked.
TEST(PropertiesFormTest, NestedBoxesNeedTheirParentsCheckedAndEnabled) {
  TPropertiesFormState state{.makeBackup = true, .closeWhenInactive = true};
  TPropertiesEnabled on = PropertiesEnabled(state);
  EXPECT_FALSE(on.makeBackup || on.backupDetails || on.closeWhenInactive || on.autoCloseSeconds);
  state.individualBackup = state.overrideAutoClose = true;
  on = PropertiesEnabled(state);
  EXPECT_TRUE(on.makeBackup && on.backupDetails && on.closeWhenInactive && on.autoCloseSeconds);
  state.makeBackup = state.closeWhenInactive = false;
  on = PropertiesEnabled(state);
  EXPECT_TRUE(on.makeBackup && on.closeWhenInactive);
  EXPECT_FALSE(on.backupDetails || on.autoCloseSeconds);
}

// One user allows only add and edit. Raising the count, selecting row 1 and listing the system
// account together enable delete and both logon options. Selection -1 disables edit and delete.
TEST(PropertiesFormTest, UsersButtonsFollowTheSelectionAndTheListSize) {
  TPropertiesFormState state{.userCount = 1, .selectedUser = 0};
  TPropertiesEnabled on = PropertiesEnabled(state);
  EXPECT_TRUE(on.addUser && on.editUser);
  EXPECT_FALSE(on.deleteUser || on.requireLogon || on.autoLogon);
  state.userCount = 2;
  state.selectedUser = 1;
  state.systemAccountListed = true;
  on = PropertiesEnabled(state);
  EXPECT_TRUE(on.deleteUser && on.requireLogon && on.autoLogon);
  state.selectedUser = -1;
  on = PropertiesEnabled(state);
  EXPECT_FALSE(on.editUser || on.deleteUser);
  // optionsLocked alone turns off manageLocations.
  state.optionsLocked = true;
  EXPECT_FALSE(PropertiesEnabled(state).manageLocations);
}

}  // namespace
}  // namespace corvane
