/*
 * Picks free numbered file names for new databases, and renames every known database file to such
 * a name inside its own folder.
 */
#include "app/locations/file_names.h"

#include "app/settings/app_path.h"
#include "app/locations/known_databases.h"
#include "app/locations/folders.h"
#include "app/locations/path.h"
#include "app/session/close.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/folders.h"

namespace corvane {

namespace {

// When no listed folder exists, the loop ends with the last folder of the list, expanded.
std::string FirstExistingFolder() {
  std::string folder;
  for (const TDatabaseFolder& entry : DatabaseFolders()) {
    folder = ExpandAppPath(entry.path);
    if (FolderExists(folder)) break;
  }
  return folder;
}

// Every "*" becomes the number, so "CVBase*.dat" with 3 gives "CVBase3.dat".
std::string WithNumber(const std::string& pattern, std::uint64_t number) {
  std::string name;
  for (const char c : pattern) {
    if (c == '*') {
      name += std::to_string(number);
    } else {
      name += c;
    }
  }
  return name;
}

}  // namespace

std::string NewDatabaseFileName(const std::string& folder) {
  const std::string directory = folder.empty() ? FirstExistingFolder() : folder;
  const std::string pattern = GetDbFileNameTemplate();
  // Counts up from 1 with no upper bound, until a name is neither a file on disk nor a known
  // database.
  for (std::uint64_t number = 1;; ++number) {
    const std::string candidate = JoinPath(directory, WithNumber(pattern, number));
    if (!FileExists(candidate) && !FindKnownDatabase(candidate)) return candidate;
  }
}

void RenameAllDatabases() {
  CloseAllDatabases();
  for (TKnownDatabase& known : KnownDatabases()) {
    TPwdBase& base = *known.base;
    if (IsDatabaseOpen(base)) continue;  // its save failed: it keeps its file
    const std::string newName = NewDatabaseFileName(FolderOfFile(base.FileName));
    try {
      RenameFile(base.FileName, newName);
      // The stored name changes only after the rename has succeeded, so the database and its file
      // stay in step.
      base.FileName = newName;
    } catch (const TError&) {
      // The file keeps its name; it is still found by its old one.
    }
  }
}

}  // namespace corvane
