// mkdir: creates a folder and any missing folders above it.

#include "app/tree/rename_folder.h"
#include "cli/command.h"
#include "cli/context.h"
#include "cli/messages.h"
#include "cli/paths.h"
#include "engine/base.h"
#include "engine/messages.h"

namespace corvane {

namespace {

// Walks the path's names from the root, reusing each folder that exists and creating the rest, so
// "Work/Mail" with only "Work" present creates just "Mail" inside it.
int RunMkdir(TCliContext& context, const TArguments& args) {
  TPwdBase& base = context.Open(TOpenFor::Writing);
  const std::string& path = args.Argument("FOLDER");
  TPwdFolder* folder = &base;
  bool created = false;
  for (const std::string& name : SplitItemPath(path)) {
    if (TPwdFolder* existing = FindSubfolder(*folder, name)) {
      folder = existing;
      continue;
    }
    // Only names about to be created are checked; folders that already exist along the path are
    // reused as they are.
    RequireFolderName(name);
    auto* child = static_cast<TPwdFolder*>(folder->Items->AddItem(kItemTypeFolder, false));
    // If naming or posting fails, Cancel withdraws the added item before the error goes on, so no
    // unnamed folder stays behind.
    try {
      child->SetName(name);
      child->Post();
    } catch (...) {
      child->Cancel();
      throw;
    }
    folder = child;
    created = true;
  }
  // When every folder on the path already exists, nothing was created and the command fails
  // instead of saving.
  if (!created) throw TError(FormatMessage(scli_folderexists, path));
  context.Save();
  return 0;
}

}  // namespace

extern const TCommand kMkdirCommand = {
    {
        .name = "mkdir",
        .summary = "Create a folder, and the folders above it that are missing.",
        .arguments = {{"DATABASE", "the database file"}, {"FOLDER", "the path of the new folder"}},
        .options = {kPasswordStdinOption, kUserOption},
        .description = "It is an error when the folder exists already. The database is saved.",
        .example = "corvane-cli mkdir Private.cvd Work/Mail",
    },
    &RunMkdir,
};

}  // namespace corvane
