/*
 * Helpers shared by the user and properties commands: rights letters are normalised and shown, and
 * user or group entries are looked up by their UTF-8 names. ApplyUserOptions turns useradd/usermod
 * options into changes of a TUserEditValues, resolving each named member or group through
 * FindUserEntry. EditDatabaseValues wraps a command's edit of the database properties. It opens
 * for writing and checks the right to edit, then runs the caller's callback. It finishes with the
 * properties check, applies the values and saves. The user commands do all their work inside that
 * callback.
 */
#include "cli/commands/user_support.h"

#include <algorithm>

#include "app/messages.h"
#include "app/users/properties_check.h"
#include "app/users/user_edit.h"
#include "cli/command.h"
#include "cli/context.h"
#include "engine/base.h"
#include "engine/messages.h"
#include "engine/permissions.h"
#include "engine/users.h"
#include "platform/codepage.h"
#include "platform/error.h"

namespace corvane {

// Letters are upper-cased (ASCII only), every one must appear in kAllRightsLetters, and the result
// is rebuilt by walking kAllRightsLetters. Each given letter therefore appears once, in that
// list's order, whatever order or repetition the input had. A lone "-" is passed through
// untouched.
std::string ParseRightsLetters(std::string_view text, std::string_view command) {
  if (text == "-") return "-";
  std::string given;
  for (char c : text) given += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  const bool known = std::ranges::all_of(given, [](char letter) { return RightsContain(kAllRightsLetters, letter); });
  // Both an empty text and any letter outside kAllRightsLetters end up here, as a usage error
  // naming `command`.
  if (given.empty() || !known) throw TUsageError(FormatMessage(scli_rightsletters, text), command);
  std::string letters;
  for (char letter : kAllRightsLetters)
    if (RightsContain(given, letter)) letters += letter;
  return letters;
}

// An empty rights string stands for all rights and is shown as "all". "-" (no rights) and letter
// sets are shown as they are.
std::string RightsText(std::string_view rights) { return rights.empty() ? "all" : std::string(rights); }

// The UTF-8 name is converted to the ANSI code page before the lookup. The error message keeps the
// name as the user typed it.
TPwdBaseUser& FindUserEntry(const TPwdBaseUsersList& users, std::string_view utf8Name) {
  TPwdBaseUser* entry = users.FindByName(Utf8ToAnsi(utf8Name));
  if (!entry) throw TError(FormatMessage(scli_usernotfound, utf8Name));
  return *entry;
}

namespace {

// The identifiers of the entries named by `option`, which must be of the
// other kind than the entry being edited.
std::vector<TGuid> LinkedIds(const TArguments& args, std::string_view option, const TPwdBaseUsersList& users,
                             bool group) {
  std::vector<TGuid> ids;
  if (!args.Declares(option)) return ids;  // a command that does not take it
  for (const std::string& name : args.Values(option)) {
    const TPwdBaseUser& other = FindUserEntry(users, name);
    // The named entry must be of the other kind. Editing a group (group true), naming another
    // group throws "'X' is not a user."; editing a user, naming a user throws "'X' is not a
    // group.".
    if (IsGroup(other) == group) throw TError(FormatMessage(group ? scli_notauser : scli_notagroup, name));
    ids.push_back(other.Guid());
  }
  return ids;
}

}  // namespace

void ApplyUserOptions(const TArguments& args, const TPwdBaseUsersList& users, TUserEditValues& values,
                      std::string_view command) {
  // The option names depend on the entry's kind. For a group, join is --member and leave is
  // --not-member; for a user, they are --member-of and --not-member-of. The other kind's pair is
  // the one that is refused.
  const std::string_view join = values.group ? "--member" : "--member-of";
  const std::string_view leave = values.group ? "--not-member" : "--not-member-of";
  const std::string_view otherJoin = values.group ? "--member-of" : "--member";
  const std::string_view otherLeave = values.group ? "--not-member-of" : "--not-member";
  // useradd and usermod share this; each declares only the options it takes.
  const auto given = [&args](std::string_view option) { return args.Declares(option) && args.Has(option); };
  // The wrong-kind options are refused before any value is changed, so a usage error leaves
  // `values` as it was.
  for (std::string_view wrong : {otherJoin, otherLeave})
    if (given(wrong))
      throw TUsageError(FormatMessage(values.group ? scli_groupoption : scli_useroption, wrong), command);
  if (given("--rights")) values.checkedRights = CheckedRights(ParseRightsLetters(args.Value("--rights"), command));
  if (given("--description")) values.description = args.Value("--description");
  // Giving both options is refused before either is applied, so neither can silently override the
  // other.
  if (given("--disabled") && given("--enabled")) throw TUsageError(std::string(scli_enableddisabled), command);
  if (given("--disabled")) values.disabled = true;
  if (given("--enabled")) values.disabled = false;
  // Joins are added only when the id is not already linked, so no duplicates are made. Leaves run
  // after joins, so an entry named in both ends up unlinked.
  for (const TGuid& id : LinkedIds(args, join, users, values.group))
    if (std::ranges::find(values.links, id) == values.links.end()) values.links.push_back(id);
  for (const TGuid& id : LinkedIds(args, leave, users, values.group)) std::erase(values.links, id);
}

// The order matters. Open, then the rights check, then the callback, the properties check, apply,
// and finally a save. A failure at any step throws before the database is written.
void EditDatabaseValues(TCliContext& context, const std::function<void(TDatabaseProperties&)>& edit) {
  TPwdBase& base = context.Open(TOpenFor::Writing);
  // The refusal comes before `edit` runs, so a user without the right is never asked for a new
  // password inside the callback.
  if (!PropertiesEditable(base)) throw TError(std::string(spwdaccessdenied));
  TDatabaseProperties values = ReadDatabaseProperties(base);
  edit(values);
  // The retype copy equals the password, so the properties check never rejects the command line's
  // values for a retype mismatch.
  const TSecretText retype(values.password.Text());
  const TPropertiesCheck check = CheckDatabaseProperties(values, retype, base.FileName, /*newDatabase=*/false);
  // A refusal without a message is a question answered No and is reported as a cancel. A refusal
  // with a message becomes a plain error carrying that message.
  if (!check.accepted && check.message.empty()) throw TError(std::string(susercanceled), TErrorKind::Cancelled);
  if (!check.accepted) throw TError(check.message);
  ApplyDatabaseProperties(base, values);
  // Saves only when ApplyDatabaseProperties marked the base modified, so an edit that changed
  // nothing leaves the file as it was.
  if (base.Modified) context.Save();
}

}  // namespace corvane
