// extract: attached files written into a folder.

#include <iostream>
#include <vector>

#include "app/attachments/attach_files.h"
#include "cli/command.h"
#include "cli/commands/attachment_support.h"
#include "cli/context.h"
#include "cli/terminal_text.h"
#include "engine/attachments_list.h"
#include "engine/base.h"
#include "engine/messages.h"
#include "platform/codepage.h"
#include "platform/error.h"

namespace corvane {

namespace {

// Named attachments are resolved first, so an unknown name fails before anything is written. With
// no names, every attachment of the record is taken. A record with no Files list gives an empty
// choice.
int RunExtract(TCliContext& context, const TArguments& args) {
  TPwdBase& base = context.Open(TOpenFor::Reading);
  ReportArchiveWarning(base);
  TPwdPassword& record = context.Record(args.Argument("RECORD"));
  record.RequireRights("S");
  std::vector<TPwdFileAttach*> chosen;
  for (const std::string& name : args.Values("NAME...")) chosen.push_back(&RequireAttachment(record, name));
  if (args.Values("NAME...").empty() && record.Files)
    for (int i = 0; i < record.Files->Count(); ++i) chosen.push_back((*record.Files)[i]);

  // Questions are routed to the terminal only when ExtractFiles may ask, that is, without --force.
  if (!args.Has("--force")) context.AskQuestionsOnTerminal();
  for (const TFileOutcome& outcome :
       ExtractFiles(chosen, args.Value("--to"), args.Has("--force") ? TOverwrite::All : TOverwrite::Ask)) {
    // Written files go to standard output and skipped ones to standard error, so standard output
    // lists only the files actually written.
    if (outcome.done)
      context.Out() << VisibleText(outcome.name) << '\n';
    else
      std::cerr << FormatMessage(scli_skipped, VisibleText(outcome.name)) << '\n';
  }
  // Skipped files do not change the exit status.
  return 0;
}

}  // namespace

extern const TCommand kExtractCommand = {
    {
        .name = "extract",
        .summary = "Write attached files into a folder.",
        .arguments = {{"DATABASE", "the database file"},
                      {"RECORD", "the record, by path or id"},
                      {"NAME...", "the attachments to write (all when none is given)", false}},
        .options = {{"--to", "FOLDER", "the folder to write the files into", true},
                    {"--force", "", "replace existing files without asking"},
                    kPasswordStdinOption,
                    kUserOption},
        .description = "Each file gets the last-write time and read-only attribute it had when it was "
                       "attached. A name that holds folder separators or means a folder (\".\", "
                       "\"..\") is written with \"_\" in their place, so that nothing is written "
                       "outside FOLDER. Without --force an existing file is replaced only when the "
                       "person at the terminal agrees, and skipped otherwise. Needs the right to "
                       "extract files. The path of each file written is printed.",
        .example = "corvane-cli extract Private.cvd Work/Mail/Gmail contract.pdf --to ~/Downloads",
    },
    &RunExtract,
};

}  // namespace corvane
