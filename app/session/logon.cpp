/*
 * Logs a person on to a database as one of its stored users, and logs them off again. Logon
 * prompts up to kLogonAttempts times, fills in a remembered name per database file, and checks
 * each answer by name, user type and password. It logs the action, switches the base's identity,
 * and only then remembers the name. User 0 is the entry that Logoff returns to and that
 * LogonUserNames leaves out. LogonSameUser carries the local identity over to a copy of the same
 * database without a prompt.
 */
#include "app/session/logon.h"

#include <optional>

#include "app/front_end/message_box.h"
#include "app/front_end/prompts.h"
#include "app/front_end/secret_text.h"
#include "app/session/close.h"
#include "app/session/log_action.h"
#include "app/session/messages.h"
#include "app/session/state.h"
#include "app/settings/settings.h"
#include "app/settings/keys.h"
#include "engine/messages.h"
#include "engine/users.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/error.h"

namespace corvane {

namespace {

bool RememberNames() {
  TSettingsAccess access(false);
  // When the settings cannot be opened, the setting's default decides.
  return access ? ReadSetting(setting::RememberLastDbUser) : setting::RememberLastDbUser.defaultValue;
}

// nullopt means no name should be filled in. An empty string means remembering is on but the store
// could not be read.
std::optional<std::string> RememberedName(const TPwdBase& base) {
  if (!RememberNames()) return std::nullopt;
  TSettingsAccess access(false);
  if (!access) return std::string();
  // Names are kept per database file name, in UTF-8.
  return Settings().ReadString(setting::kRecentLogins, base.FileName, "");
}

// Remembering is a convenience: a store that cannot take the name is no
// reason to refuse a logon that succeeded.
void RememberName(const TPwdBase& base, const std::string& utf8Name) {
  if (!RememberNames()) return;
  try {
    TSettingsAccess access(true);
    if (!access) return;
    Settings().WriteString(setting::kRecentLogins, base.FileName, utf8Name);
    access.Close();
  } catch (const TError&) {
  }
}

// The user of a typed name, or nullptr. A name the database's code page
// cannot hold names nobody.
TPwdBaseUser* FindUser(const TPwdBase& base, const std::string& utf8Name) {
  std::string name;
  try {
    // A name the code page cannot convert throws here, and that makes it match nobody.
    name = Utf8ToAnsi(utf8Name);
  } catch (const TError&) {
    return nullptr;
  }
  return base.Users->FindByName(name);
}

bool PasswordMatches(const TPwdBaseUser& user, const TSecretText& utf8Password) {
  try {
    // The converted password is kept only in a TSecretText for the length of the check. A failed
    // conversion counts as a wrong password.
    const TSecretText password(PasswordToAnsi(utf8Password.Text()));
    return user.CheckPassword(password.Text());
  } catch (const TError&) {
    return false;
  }
}

void RefuseLogon(bool wait) {
  // The delay applies only to wrong names and passwords, so repeated guesses are slowed.
  if (wait) Clock().Sleep(kWrongLogonDelayMs);
  MsgBox(serr_invalidpassword, kMbIconError);
}

// One answer of the prompt. The user that matches it, or nullptr after the
// refusal was shown.
TPwdBaseUser* CheckAnswer(const TPwdBase& base, const TLogonAnswer& answer) {
  TPwdBaseUser* user = FindUser(base, answer.userName);
  if (!user) {
    RefuseLogon(/*wait=*/true);
    return nullptr;
  }
  // Only database users are checked by password here; every other user type is refused at once.
  if (user->UserType() != kUserDatabase) {
    // Operating-system accounts and groups cannot be verified on this system.
    RefuseLogon(/*wait=*/false);
    return nullptr;
  }
  if (!PasswordMatches(*user, answer.password)) {
    RefuseLogon(/*wait=*/true);
    return nullptr;
  }
  return user;
}

}  // namespace

std::vector<std::string> LogonUserNames(const TPwdBase& base) {
  std::vector<std::string> names;
  // Index 0 is skipped; Logoff returns to that entry. Database and domain groups cannot log on and
  // are skipped too.
  for (int i = 1; i < base.Users->Count(); ++i) {
    const TPwdBaseUser& user = *(*base.Users)[i];
    if (user.UserType() == kGroupDatabase || user.UserType() == kGroupDomain) continue;
    names.push_back(AnsiToUtf8(user.Name()));
  }
  return names;
}

bool Logon(TPwdBase& base, bool logAction) {
  // A database whose only entry is user 0 needs no logon.
  if (base.Users->Count() == 1) return true;
  try {
    const std::vector<std::string> names = LogonUserNames(base);
    const std::optional<std::string> remembered = RememberedName(base);
    // Each failed attempt shows its refusal and prompts again. After the last one the result is
    // false.
    for (int attempt = 0; attempt < kLogonAttempts; ++attempt) {
      const std::optional<TLogonAnswer> answer = PromptLogon(names, /*nameEditable=*/false, remembered);
      if (!answer) return false;
      TPwdBaseUser* user = CheckAnswer(base, *answer);
      if (!user) continue;
      // The logging demand is met after the check and before the switch, so a cancelled logging
      // leaves the previous identity in place.
      if (logAction && !LogUserAction(base, kActionLogon)) return false;
      base.Logon(user->Guid());
      RememberName(base, answer->userName);
      return true;
    }
  } catch (const std::exception& error) {
    MsgBox(FormatMessage(serr_verifyuser, error.what()), kMbIconError);
  }
  return false;
}

bool LogonSameUser(TPwdBase& copy, const TPwdBase& local) {
  // Only the first current identity is carried over. Both user lists must exist, and both must
  // hold that user.
  if (local.CurrentIdentities.empty() || !local.Users || !copy.Users) return false;
  const TGuid& userId = local.CurrentIdentities.front();
  const TPwdBaseUser* mine = local.Users->FindByGuid(userId);
  const TPwdBaseUser* theirs = copy.Users->FindByGuid(userId);
  // Equal password digests show that the copy's user has the same password as the local one.
  if (!mine || !theirs || theirs->PasswordDigest() != mine->PasswordDigest()) return false;
  copy.Logon(userId);
  return true;
}

bool Logoff(TPwdBase& base) {
  if (MsgBox(slogoffquestion, kMbYesNo | kMbIconQuestion) != kIdYes) return false;
  // Logging off is logged as a logon action.
  if (!LogUserAction(base, kActionLogon)) return false;
  // Logging off means logging on as user 0.
  base.Logon((*base.Users)[0]->Guid());
  // The answer to the save question is not used: even Cancel does not stop the logoff.
  if (base.Modified) QueryCloseDatabase(base);
  UpdateDatabaseState(base, /*showMessage=*/true, /*recheck=*/true);
  return true;
}

std::string LogoffCaption(const TPwdBase& base) {
  return FormatMessage(slogoffcaption, AnsiToUtf8(base.CurrentUserName));
}

}  // namespace corvane
