/*
 * Validates and tidies the database-properties dialog's values before they are applied.
 * CheckDatabaseProperties runs the name, password, log-server, users-list and move checks in order
 * and returns the first refusal with the page to show. The trimmed name and log server are written
 * back even when a later check refuses. Only after every check passes does Tidy clear options that
 * the users list or backup count leave without effect.
 */
#include "app/users/properties_check.h"

#include <algorithm>

#include "app/backup/backup.h"
#include "app/locations/path.h"
#include "app/front_end/message_box.h"
#include "app/users/properties_messages.h"
#include "app/settings/runtime_settings.h"
#include "app/users/users_list_edit.h"
#include "engine/messages.h"
#include "platform/file_system.h"
#include "platform/locale_data.h"

namespace corvane {

namespace {

// A refusal always carries accepted false; an empty message means a question was answered.
TPropertiesCheck Refused(TPropertiesPage page, std::string message) {
  return {false, page, std::move(message)};
}

// Characters, not bytes: each becomes one byte of the database code page.
std::int64_t CharacterCount(std::string_view utf8) {
  // Counts bytes that are not UTF-8 continuation bytes (10xxxxxx): "Grüße" is 7 bytes but 5
  // characters.
  return std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

std::string CheckPassword(const TSecretText& password, const TSecretText& retype) {
  // The placeholder means the password was not changed, so neither the retype nor the length is
  // checked.
  if (password.Text() == kPasswordPlaceholder) return {};
  // Mismatch is tested before emptiness, so an empty password with a non-empty retype reports the
  // mismatch.
  if (password.Text() != retype.Text()) return std::string(sprop_passwordsdiffer);
  if (password.Empty()) return std::string(sprop_emptypassword);
  return CheckMasterPasswordLength(password.Text());
}

}  // namespace

std::string CheckMasterPasswordLength(std::string_view utf8Password) {
  const std::int32_t minimum = RuntimeSettings().minBasePassword;
  // With a minimum of 8, "abc" (3 characters) yields the message filled with 8.
  if (CharacterCount(utf8Password) < minimum) return FormatMessage(sprop_shortpassword, minimum);
  return {};
}

namespace {

// The move question; false when the person cancelled.
bool AskAboutMove(TDatabaseProperties& values, std::string_view openedFileName, bool newDatabase) {
  // Reset first so a Yes from an earlier run does not survive a path that asks nothing.
  values.moveConfirmed = false;
  // No question for a new database, an unchanged file name or a missing old file.
  if (newDatabase || SameFileName(values.fileName, openedFileName) || !FileExists(std::string(openedFileName)))
    return true;
  const std::string question = FormatMessage(sprop_movedatabase, values.name, openedFileName, values.fileName);
  const int answer = MsgBox(question, kMbYesNoCancel | kMbIconQuestion);
  if (answer == kIdCancel) return false;
  // No still accepts, with moveConfirmed left false; only Cancel refuses.
  values.moveConfirmed = answer == kIdYes;
  return true;
}

void Tidy(TDatabaseProperties& values) {
  // Automatic logon is cleared without a domain user, required logon with fewer than 2 users, and
  // the backup flag with a count of 0.
  if (!values.users->HasUserOfType(kAnyDomainType)) values.autoLogonSystemUser = false;
  if (values.users->Count() < 2) values.requireLogon = false;
  if (values.backupCount == 0) values.optionFlags &= ~kMakeBackupCopies;
}

}  // namespace

TPropertiesCheck CheckDatabaseProperties(TDatabaseProperties& values, const TSecretText& retypePassword,
                                         std::string_view openedFileName, bool newDatabase) {
  values.name = std::string(TrimSpaces(values.name));
  if (values.name.empty()) return Refused(TPropertiesPage::General, std::string(sprop_noname));
  if (std::string problem = CheckPassword(values.password, retypePassword); !problem.empty())
    return Refused(TPropertiesPage::General, std::move(problem));
  values.logServer = std::string(TrimSpaces(values.logServer));
  if (values.logActions && values.logServer.empty())
    return Refused(TPropertiesPage::Parameters, std::string(sprop_nologserver));
  switch (CheckUsersList(*values.users, values.requireLogon)) {
    case TUsersListCheck::NoAdministrator:
      return Refused(TPropertiesPage::Users, std::string(sprop_noadministrator));
    case TUsersListCheck::Declined:
      // Declined keeps the dialog open on the Users page with no message of its own.
      return Refused(TPropertiesPage::Users, {});
    case TUsersListCheck::Accepted:
      break;
  }
  if (!AskAboutMove(values, openedFileName, newDatabase)) return Refused(TPropertiesPage::General, {});
  Tidy(values);
  // The default result is accepted.
  return {};
}

}  // namespace corvane
