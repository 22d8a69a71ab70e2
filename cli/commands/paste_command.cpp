/*
 * Runs the shared body of mv and cp: every path but the last is resolved to an item of the opened
 * database, and the last to the folder the items are pasted into with PasteItems. With --into,
 * that folder belongs to a second database, opened through its own TCliContext that is built from
 * a small spec carrying only --user and the database path, while the first database is opened just
 * for reading. The modified database is saved, the ids of the pasted items are printed, and only
 * then is a paste refusal raised.
 */
#include "cli/commands/paste_command.h"

#include <filesystem>

#include "app/tree/paste_items.h"
#include "cli/command.h"
#include "cli/commands/item_path.h"
#include "cli/context.h"
#include "cli/messages.h"
#include "engine/base.h"
#include "engine/messages.h"

namespace corvane {

namespace {

constexpr std::string_view scli_intosame = "'%s' is the database itself; copy without --into.";

// The other database is opened as a command of its own would open its
// DATABASE: same password rules, same logon.
const TCommandSpec kOtherSpec = {
    .name = "cp",
    .summary = {},
    .arguments = {{"DATABASE", "the database that receives the copies"}},
    .options = {kPasswordStdinOption, kUserOption},
    .description = {},
    .example = {},
};

// The error_code overload reports a failed comparison, such as a file that does not exist yet, as
// false rather than throwing.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

}  // namespace

int RunPasteCommand(TCliContext& context, const TArguments& args, bool cut) {
  const std::string command(args.Spec().name);
  const std::vector<std::string>& paths = args.Values(kPastePaths);
  // At least one item and the target folder must be given.
  if (paths.size() < 2) throw TUsageError(FormatMessage(scli_missingargument, "FOLDER"), command);
  // Declares asks whether this command's spec has --into at all, since only cp offers it.
  const std::string into = args.Declares("--into") ? args.Value("--into") : std::string();
  if (!into.empty() && SameFile(into, context.DatabasePath()))
    throw TUsageError(FormatMessage(scli_intosame, into), command);

  TPwdBase& base = context.Open(into.empty() ? TOpenFor::Writing : TOpenFor::Reading);
  std::vector<TPwdItem*> items;
  // Items are resolved before the other database is opened, so a wrong path fails before its
  // password is asked.
  for (std::size_t i = 0; i + 1 < paths.size(); ++i) items.push_back(&ResolveItem(base, paths[i]));

  std::unique_ptr<TArguments> otherArgs;
  std::unique_ptr<TCliContext> other;
  TCliContext* targetContext = &context;
  if (!into.empty()) {
    std::vector<std::string> line;
    if (args.Has(kUserOption.name)) line = {std::string(kUserOption.name), args.Value(kUserOption.name)};
    // The "--" ends option parsing, so a database path beginning with "-" is still taken as
    // DATABASE.
    line.insert(line.end(), {"--", into});
    otherArgs = std::make_unique<TArguments>(kOtherSpec, line);
    other = std::make_unique<TCliContext>(*otherArgs, context.Secrets(), context.Out());
    other->Open(TOpenFor::Writing);
    targetContext = other.get();
  }
  TPwdFolder& target = targetContext->Folder(paths.back());

  const TPasteOutcome outcome = PasteItems(items, target, cut);
  // What was pasted before a refusal stays, as in the window.
  // A copy into another database leaves this one as it was.
  if (targetContext->Base().Modified) targetContext->Save();
  for (TPwdItem* item : outcome.pasted) context.Out() << item->Guid.ToString() << '\n';
  // The refusal is raised only after the save and the printed ids, so pasted items are both kept
  // and reported.
  if (outcome.error) throw TError(*outcome.error);
  return 0;
}

}  // namespace corvane
