// rm: deletes folders and records.

#include "app/tree/delete_items.h"
#include "cli/command.h"
#include "cli/commands/item_path.h"
#include "cli/context.h"
#include "cli/paths.h"
#include "engine/base.h"
#include "engine/messages.h"

namespace corvane {

namespace {

// The '%s' is filled by FormatMessage with the folder's path as ItemPath gives it.
constexpr std::string_view scli_rmnotempty =
    "The folder '%s' is not empty; give --recursive to delete it with all its content.";

// Every path is resolved and checked before anything is deleted, so a refusal for any one of them
// throws while the database is still unchanged. Only when all pass are the items handed to
// DeleteItems together, in the order given.
int RunRm(TCliContext& context, const TArguments& args) {
  TPwdBase& base = context.Open(TOpenFor::Writing);
  const bool recursive = args.Has("--recursive");
  std::vector<TPwdItem*> items;
  for (const std::string& path : args.Values("PATH...")) {
    TPwdItem& item = ResolveItem(base, path);
    switch (DeleteRefusal(item, recursive)) {
      case TDeleteRefusal::Root: throw TError(std::string(sdelete_rootfolder));
      case TDeleteRefusal::NotEmpty: throw TError(FormatMessage(scli_rmnotempty, ItemPath(item)));
      case TDeleteRefusal::None: break;
    }
    items.push_back(&item);
  }
  // The outcome carries how many items were deleted and an optional error for the item that
  // stopped the run.
  const TDeleteOutcome outcome = DeleteItems(base, items);
  // What was deleted before a refusal stays deleted, as in the window.
  if (outcome.deleted > 0) context.Save();
  // The error is thrown only after the save, so deletions made before it are written to the file
  // even though the command fails.
  if (outcome.error) throw TError(*outcome.error);
  return 0;
}

}  // namespace

// Registers rm with its help text and options, and RunRm as the code that runs it.
extern const TCommand kRmCommand = {
    {
        .name = "rm",
        .summary = "Delete folders and records.",
        .arguments = {{"DATABASE", "the database file"},
                      {"PATH...", "the folders and records, by path or id"}},
        .options = {{"--recursive", "", "also delete folders that are not empty, with all their content"},
                    kPasswordStdinOption,
                    kUserOption},
        .description = "A folder that is not empty is only deleted with --recursive; the root folder is never "
                       "deleted. The items are deleted in the order given; the first one the user may not "
                       "delete (it or anything below it needs the right to delete data) stops with "
                       "\"Access denied.\": the items before it stay deleted, it and the ones after it stay. "
                       "A path that names both a folder and a record is refused; name the record by its id. "
                       "The database is saved.",
        .example = "corvane-cli rm Private.cvd Work/Mail/Gmail Old --recursive",
    },
    &RunRm,
};

}  // namespace corvane
