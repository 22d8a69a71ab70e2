#pragma once
// The controls of the database-properties dialog that depend on each other:
// which are enabled for the state of the others. The cipher boxes are
// captioned by CipherCaption (cipher_captions.h); what OK checks is
// app/users/properties_check.h.

namespace corvane {

// What the enabling depends on.
struct TPropertiesFormState {
  bool editable = true;             // not the read-only viewer
  bool optionsLocked = false;       // the policy "DisableOptions"
  bool passwordChanged = false;     // the password box differs from the placeholder
  bool logActionsAtStart = false;   // "Log user actions" was checked when the dialog opened
  bool logActions = false;
  bool individualBackup = false;    // "Specify individual backup settings"
  bool makeBackup = false;
  bool overrideAutoClose = false;
  bool closeWhenInactive = false;
  int userCount = 0;
  bool systemAccountListed = false;  // an entry stands for an operating-system account
  int selectedUser = -1;             // -1: none
};

struct TPropertiesEnabled {
  bool editing = false;          // every plain editing control and OK
  bool manageLocations = false;  // also shown only then
  bool retypePassword = false;
  bool logActions = false;       // may be switched off, never on
  bool logServer = false;
  bool skipMobileLogging = false;
  bool makeBackup = false;
  bool backupDetails = false;    // count, folder, their labels and "Browse..."
  bool closeWhenInactive = false;
  bool autoCloseSeconds = false;
  bool addUser = false;          // and "Add group..."
  bool editUser = false;
  bool deleteUser = false;       // never the first entry, the default user
  bool requireLogon = false;     // needs 2 or more entries
  bool autoLogon = false;        // needs an operating-system account
};

TPropertiesEnabled PropertiesEnabled(const TPropertiesFormState& state);

}  // namespace corvane
