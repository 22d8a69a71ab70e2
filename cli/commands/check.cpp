// check: the attachments of a database read through, damaged ones removed.

#include "app/attachments/repair.h"
#include "cli/command.h"
#include "cli/commands/attachment_support.h"
#include "cli/context.h"
#include "cli/terminal_text.h"
#include "engine/base.h"
#include "engine/messages.h"
#include "platform/codepage.h"
#include "platform/error.h"

namespace corvane {

namespace {

int RunCheck(TCliContext& context, const TArguments& args) {
  TPwdBase& base = context.Open(TOpenFor::Writing);
  ReportArchiveWarning(base);
  // The confirmation that RepairAttachments may ask goes to the terminal rather than standard
  // input.
  context.AskQuestionsOnTerminal();
  // The flag asks first; --yes turns it off. The list holds the names of the attachments removed.
  const std::vector<std::string> removed = RepairAttachments(base, !args.Has("--yes"));
  // Saves only when something was removed; a clean check leaves the file as it was.
  if (!removed.empty()) context.Save();
  // The report is printed whether or not anything was removed.
  context.Out() << TerminalText(RepairReport(removed)) << '\n';
  return 0;
}

}  // namespace

extern const TCommand kCheckCommand = {
    {
        .name = "check",
        .summary = "Check the attachments of a database and remove corrupted ones.",
        .arguments = {{"DATABASE", "the database file"}},
        .options = {{"--yes", "", "do not ask before checking"}, kPasswordStdinOption, kUserOption},
        .description = "Every attached file is read through. One whose data are damaged or missing is "
                       "removed from its record (written to the change log) and named in the report; "
                       "the database is then saved. Asks first on the terminal unless --yes is given.",
        .example = "corvane-cli check Private.cvd --yes",
    },
    &RunCheck,
};

}  // namespace corvane
