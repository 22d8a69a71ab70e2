// attach: files attached to a record.

#include <filesystem>
#include <string>
#include <vector>

#include "app/attachments/attach_files.h"
#include "cli/command.h"
#include "cli/commands/attachment_support.h"
#include "cli/context.h"
#include "engine/attachments_list.h"
#include "engine/base.h"
#include "engine/messages.h"
#include "platform/codepage.h"
#include "platform/error.h"

namespace corvane {

namespace {

int RunAttach(TCliContext& context, const TArguments& args) {
  // The archive warning goes to standard error before any change is made.
  TPwdBase& base = context.Open(TOpenFor::Writing);
  ReportArchiveWarning(base);
  TPwdPassword& record = context.Record(args.Argument("RECORD"));
  // The record must grant the right "L", the right to modify files in the description, before any
  // file is looked at.
  record.RequireRights("L");
  const bool replace = args.Has("--replace");
  const std::vector<std::string>& paths = args.Values("FILE...");
  // Each file's name (the last part of its path) is checked against the record's attachments
  // before any is attached. FindAttachment also matches without regard to case, so "A.pdf" clashes
  // with "a.pdf".
  if (!replace)
    for (const std::string& path : paths)
      if (const std::string name = std::filesystem::path(path).filename().string(); FindAttachment(record, name))
        throw TError(FormatMessage(scli_attachmentexists, name));
  // Without --replace a name met twice among the files is refused too.
  for (const TFileOutcome& outcome :
       AttachFiles(FilesOf(record), paths, replace ? TOverwrite::All : TOverwrite::None))
    if (!outcome.done) throw TError(FormatMessage(scli_attachmentexists, outcome.name));
  // Reached only when every outcome was done; a throw above leaves this Save undone.
  context.Save();
  return 0;
}

}  // namespace

extern const TCommand kAttachCommand = {
    {
        .name = "attach",
        .summary = "Attach files to a record.",
        .arguments = {{"DATABASE", "the database file"},
                      {"RECORD", "the record, by path or id"},
                      {"FILE...", "the files to attach"}},
        .options = {{"--replace", "", "replace the data of an attachment of the same name instead of failing"},
                    kPasswordStdinOption,
                    kUserOption},
        .description = "Each file is stored encrypted in the database with its name, last-write time "
                       "and read-only attribute. Files of 2 GiB or more cannot be attached. A file "
                       "whose name the record already has (in any case) is refused unless --replace "
                       "is given. Needs the right to modify files. The database is saved.",
        .example = "corvane-cli attach Private.cvd Work/Mail/Gmail contract.pdf scan.png",
    },
    &RunAttach,
};

}  // namespace corvane
