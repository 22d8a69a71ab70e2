// The command table: every command of corvane-cli, in the order help lists them.

#include <algorithm>
#include <numeric>

#include "cli/command.h"

namespace corvane {

// These names are defined in each command's own file; the order written here is free, since only
// the list in Commands() decides what help shows first.
extern const TCommand kCreateCommand;
extern const TCommand kInfoCommand;
extern const TCommand kLsCommand;
extern const TCommand kShowCommand;
extern const TCommand kAddCommand;
extern const TCommand kMkdirCommand;
extern const TCommand kPasswdCommand;
extern const TCommand kDumpCommand;
extern const TCommand kFieldsCommand;
extern const TCommand kFieldsEditCommand;
extern const TCommand kLogCommand;
extern const TCommand kExportCommand;
extern const TCommand kAttachCommand;
extern const TCommand kExtractCommand;
extern const TCommand kDetachCommand;
extern const TCommand kAttachmentsCommand;
extern const TCommand kCheckCommand;
extern const TCommand kMergeCommand;
extern const TCommand kSyncCommand;
extern const TCommand kGenerateCommand;
extern const TCommand kExpiredCommand;
extern const TCommand kDatabasesCommand;
extern const TCommand kBackupCommand;
extern const TCommand kRestoreCommand;
extern const TCommand kConfigCommand;
extern const TCommand kHelpCommand;
extern const TCommand kPropsCommand;
extern const TCommand kUsersCommand;
extern const TCommand kUseraddCommand;
extern const TCommand kUsermodCommand;
extern const TCommand kUserdelCommand;
extern const TCommand kPermCommand;
extern const TCommand kEditCommand;
extern const TCommand kRmCommand;
extern const TCommand kMvCommand;
extern const TCommand kCpCommand;
extern const TCommand kRenameCommand;
extern const TCommand kSearchCommand;
extern const TCommand kIconCommand;

const std::vector<const TCommand*>& Commands() {
  // Built once, on the first call, and never changed. FindCommand and NearestCommand walk it in
  // this order, so when two commands are equally near a misspelling, NearestCommand returns the
  // one listed first.
  static const std::vector<const TCommand*> commands = {
      &kCreateCommand, &kInfoCommand,   &kLsCommand,   &kShowCommand, &kAddCommand,
      &kMkdirCommand,  &kPasswdCommand, &kDumpCommand,
      &kFieldsCommand, &kFieldsEditCommand,
      &kEditCommand, &kRmCommand, &kMvCommand, &kCpCommand, &kRenameCommand, &kSearchCommand, &kIconCommand,
      &kLogCommand, &kExportCommand,
      &kAttachCommand, &kExtractCommand, &kDetachCommand, &kAttachmentsCommand, &kCheckCommand, &kMergeCommand,
      &kSyncCommand, &kGenerateCommand, &kDatabasesCommand, &kExpiredCommand, &kBackupCommand, &kRestoreCommand,
      &kPropsCommand, &kUsersCommand, &kUseraddCommand, &kUsermodCommand, &kUserdelCommand, &kPermCommand,
      &kConfigCommand, &kHelpCommand,
  };
  return commands;
}

// A linear, exact and case-sensitive match on the declared name, so "LS" finds nothing.
const TCommand* FindCommand(std::string_view name) {
  for (const TCommand* command : Commands())
    if (command->spec.name == name) return command;
  return nullptr;
}

namespace {

// How many letters must be changed, added or left out to turn `a` into `b`.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // Keeps one row of the distance table. row[j] is the distance between the first i letters of `a`
  // and the first j letters of `b`. It starts as 0..b.size(), the cost of building each prefix of
  // `b` from nothing.
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous row's value at j-1, the substitution corner, before the row is
    // overwritten.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      // The cheapest of dropping a letter of `a`, adding a letter of `b`, or keeping or changing
      // the letter. For example, "lsx" and "ls" end at 1.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

const TCommand* NearestCommand(std::string_view name) {
  const TCommand* nearest = nullptr;
  // One more than the allowed distance, so the strict `<` below accepts up to max(1, size/3).
  // "atach" (5 letters) allows 1 and matches "attach"; "confgi" (6) allows 2 and matches "config".
  // Each new winner lowers `best`, so only a strictly nearer later command replaces it.
  std::size_t best = std::max<std::size_t>(1, name.size() / 3) + 1;
  for (const TCommand* command : Commands()) {
    const std::size_t distance = EditDistance(name, command->spec.name);
    if (distance < best) {
      best = distance;
      nearest = command;
    }
  }
  return nearest;
}

}  // namespace corvane
