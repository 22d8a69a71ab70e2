// users: the users and groups of a database with their rights.

#include "app/users/user_edit.h"
#include "cli/command.h"
#include "cli/commands/user_support.h"
#include "cli/context.h"
#include "cli/json.h"
#include "engine/base.h"
#include "engine/users.h"
#include "platform/codepage.h"

namespace corvane {

namespace {

// Any type other than the three named ones, including a plain database user, is shown as "user".
std::string_view KindText(const TPwdBaseUser& entry) {
  switch (entry.UserType()) {
    case kUserDomain:
      return "domain user";
    case kGroupDomain:
      return "domain group";
    case kGroupDatabase:
      return "group";
    default:
      return "user";
  }
}

// An entry without a links list gives an empty vector. Names are converted from the ANSI code page
// to UTF-8 for output.
std::vector<std::string> LinkNames(const TPwdBaseUser& entry) {
  std::vector<std::string> names;
  if (const TPwdBaseUsersList* links = entry.LinksIfAny())
    for (const TPwdBaseUser* link : *links) names.push_back(AnsiToUtf8(link->Name()));
  return names;
}

// One JSON object per entry, in list order. The link array is always present, even when empty, and
// is keyed "members" for a group and "groups" for a user.
void PrintJson(std::ostream& out, const TPwdBaseUsersList& users) {
  TJsonWriter json(out);
  json.BeginArray();
  for (const TPwdBaseUser* entry : users) {
    json.BeginObject();
    json.Member("name", AnsiToUtf8(entry->Name()));
    json.Member("kind", KindText(*entry));
    json.Member("description", AnsiToUtf8(entry->Description()));
    // An empty rights string comes out as "all", the same form the text output uses.
    json.Member("rights", RightsText(entry->Rights()));
    json.Member("disabled", !entry->Enabled());
    // Only whether a digest is stored is reported; the digest itself is never written.
    json.Member("hasPassword", !entry->PasswordDigest().empty());
    json.Key(IsGroup(*entry) ? "members" : "groups").BeginArray();
    for (const std::string& name : LinkNames(*entry)) json.String(name);
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
}

// Tab-separated lines, one per entry. The "disabled" and links columns appear only when they
// apply, so lines can have from three to five columns.
void PrintText(std::ostream& out, const TPwdBaseUsersList& users) {
  for (const TPwdBaseUser* entry : users) {
    out << AnsiToUtf8(entry->Name()) << '\t' << KindText(*entry) << '\t' << RightsText(entry->Rights());
    if (!entry->Enabled()) out << "\tdisabled";
    const std::vector<std::string> links = LinkNames(*entry);
    if (!links.empty()) {
      out << (IsGroup(*entry) ? "\tmembers: " : "\tgroups: ");
      // Names are joined with ", ", with no separator before the first.
      for (std::size_t i = 0; i < links.size(); ++i) out << (i ? ", " : "") << links[i];
    }
    out << '\n';
  }
}

// Opens for reading only; nothing is changed or saved. The output form follows --json.
int RunUsers(TCliContext& context, const TArguments&) {
  const TPwdBase& base = context.Open(TOpenFor::Reading);
  if (context.Json())
    PrintJson(context.Out(), *base.Users);
  else
    PrintText(context.Out(), *base.Users);
  return 0;
}

}  // namespace

// Registers users with its help text and options, and RunUsers as the code that runs it.
extern const TCommand kUsersCommand = {
    {
        .name = "users",
        .summary = "List the users and groups of a database.",
        .arguments = {{"DATABASE", "the database file"}},
        .options = {kJsonOption, kPasswordStdinOption, kUserOption},
        .description = "One line per entry, tab separated: the name, the kind (user, group, domain user, "
                       "domain group), the own rights (all, letters of AIUDVMPLSF, or - for none), "
                       "\"disabled\" for a disabled entry, and a user's groups or a group's members. The "
                       "first entry is the default user, whose rights apply while nobody has logged on.",
        .example = "corvane-cli users Private.cvd --json",
    },
    &RunUsers,
};

}  // namespace corvane
