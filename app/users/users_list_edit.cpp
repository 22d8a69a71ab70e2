/*
 * Implements the Users page rules on the dialog's working list. Deleting guards the first entry.
 * CheckUsersList first adjusts the default user's rights and state, then looks for an
 * administrator who can log on, so the scan sees the rights that OK leaves on the default user.
 */
#include "app/users/users_list_edit.h"

#include "app/front_end/message_box.h"
#include "app/users/properties_messages.h"
#include "app/users/user_edit.h"
#include "engine/messages.h"
#include "platform/codepage.h"
#include "platform/error.h"

namespace corvane {

namespace {

// Whether the entry can be the session's user: a personal entry that is
// enabled, or the first one, which always logs on.
bool CanLogOn(const TPwdBaseUsersList& users, const TPwdBaseUser& entry) {
  // Index 0 passes even when disabled; with requireLogon it was disabled and given "-" just before
  // the scan.
  return !IsGroup(entry) && (entry.Enabled() || users.IndexOf(&entry) == 0);
}

}  // namespace

// Index 0 and out-of-range indexes give false; with 3 entries only 1 and 2 may be deleted.
bool MayDeleteUser(const TPwdBaseUsersList& users, int index) { return index > 0 && index < users.Count(); }

bool ConfirmDeleteUser(const TPwdBaseUser& entry) {
  const std::string question = FormatMessage(suser_deletequestion, AnsiToUtf8(entry.Name()));
  return MsgBox(question, kMbYesNo | kMbIconQuestion | kMbDefButton2) == kIdYes;
}

void DeleteUserEntry(TPwdBaseUsersList& users, int index) {
  // Checked here as well, so a caller that skipped MayDeleteUser still cannot remove the default
  // user.
  if (index == 0) throw TError(std::string(suser_defaultdelete));
  users.Delete(index);
}

TUsersListCheck CheckUsersList(TPwdBaseUsersList& users, bool requireLogon) {
  // An empty list has no default user to adjust and no administrator.
  if (users.Count() == 0) return TUsersListCheck::NoAdministrator;
  TPwdBaseUser& defaultUser = *users[0];
  if (users.Count() < 2) {
    defaultUser.SetRights({});
  } else if (requireLogon) {
    defaultUser.SetRights("-");
    defaultUser.SetEnabled(false);
  }
  bool administrator = false;
  bool builtinAdministrator = false;
  for (TPwdBaseUser* entry : users) {
    if (!CanLogOn(users, *entry) || !entry->HasRights("A")) continue;
    administrator = true;
    // Any other user type holding "A" sets only administrator, which leads to the question below.
    if (entry->UserType() == kUserDatabase) builtinAdministrator = true;
  }
  if (!administrator) return TUsersListCheck::NoAdministrator;
  if (builtinAdministrator) return TUsersListCheck::Accepted;
  // No is the default button, so anything but an explicit Yes gives Declined.
  const int answer = MsgBox(sprop_nobuiltinadministrator, kMbYesNo | kMbIconWarning | kMbDefButton2);
  return answer == kIdYes ? TUsersListCheck::Accepted : TUsersListCheck::Declined;
}

}  // namespace corvane
