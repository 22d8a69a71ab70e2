/*
 * Builds the list of database folders from registry values and tests whether a path names a file
 * directly inside one of them. DatabaseFolderList collects raw entries: the policy values of the
 * current user, else those of the machine, then the user's own, else one default. It then expands
 * "%APP%" and strips trailing slashes, so LiesInFolders can compare entries as plain strings. A
 * registry error stops the collecting but keeps what was read so far.
 */
#include "syncprovider/db_folders.h"

#include <algorithm>
#include <optional>

#include "platform/error.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "syncprovider/program_start.h"
#include "syncprovider/registry_values.h"

namespace corvane {

namespace {

constexpr std::string_view kPolicyLocationsKey = "Software\\Policies\\Halvern\\Corvane\\DBLocations";
constexpr std::string_view kSettingsKey = "Software\\Corvane";
constexpr std::string_view kUserFoldersKey = "Software\\Corvane\\DBFolders";
constexpr std::string_view kAppMacro = "%APP%";

std::string WithoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// `folder` with "%APP%" replaced by the program's folder; nullopt when it
// holds the macro and the program cannot be found.
std::optional<std::string> Expanded(const std::string& folder) {
  const std::size_t macro = folder.find(kAppMacro);
  if (macro == std::string::npos) return WithoutTrailingSlash(folder);
  const std::optional<std::string> program = FindProgram();
  if (!program) return std::nullopt;
  // For example, "/opt/corvane/corvane" gives "/opt/corvane".
  std::string programFolder = program->substr(0, program->rfind('/'));
  // Only the first "%APP%" is replaced; any later one stays as text. With program folder "/opt/x",
  // "%APP%/db/" gives "/opt/x/db".
  return WithoutTrailingSlash(folder.substr(0, macro) + programFolder + folder.substr(macro + kAppMacro.size()));
}

// The string values `prefix`1, `prefix`2, ... of a key, up to the first missing.
std::vector<std::string> NumberedValues(THive hive, std::string_view keyPath, std::string_view prefix) {
  std::vector<std::string> values;
  const std::optional<TRegKey> key = TRegKey::Open(hive, keyPath);
  for (int number = 1; key; ++number) {
    std::string value = ReadStringOr(*key, std::string(prefix) + std::to_string(number));
    // The list ends at the first value read as empty. When the key does not open, the loop never
    // runs.
    if (value.empty()) break;
    values.push_back(std::move(value));
  }
  return values;
}

}  // namespace

std::vector<std::string> DatabaseFolderList() {
  std::vector<std::string> raw;
  try {
    raw = NumberedValues(THive::CurrentUser, kPolicyLocationsKey, "DBFolder");
    if (raw.empty()) raw = NumberedValues(THive::LocalMachine, kPolicyLocationsKey, "DBFolder");
    // The user's own folders are appended whatever the policy holds, so the default below is used
    // only when both sources are empty.
    for (std::string& folder : NumberedValues(THive::CurrentUser, kUserFoldersKey, "Folder")) raw.push_back(std::move(folder));
    if (raw.empty()) {
      const std::optional<TRegKey> settings = TRegKey::Open(THive::CurrentUser, kSettingsKey);
      const std::string configured = settings ? ReadStringOr(*settings, "DefBasesPath") : std::string();
      raw.push_back(!configured.empty() ? configured : DocumentsFolder() + "/My databases");
    }
  } catch (const TError&) {
    // A registry that cannot be read lists what was read so far.
  }
  std::vector<std::string> folders;
  for (const std::string& folder : raw) {
    if (std::optional<std::string> expanded = Expanded(folder)) folders.push_back(std::move(*expanded));
  }
  return folders;
}

bool LiesInFolders(std::string_view path, const std::vector<std::string>& folders) {
  // Each part between slashes is checked. "/a//b", "/a/./b", "/a/../b" and a trailing "/" all
  // yield an empty or dot part and are refused, so only a plainly written path reaches the folder
  // comparison.
  if (path.empty() || path.front() != '/') return false;
  for (std::size_t start = 1; start <= path.size();) {
    std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  const std::size_t slash = path.rfind('/');
  // "/x.db" has folder "/", and "/data/x.db" has folder "/data". The folder must equal a list
  // entry exactly, case included.
  const std::string folder = slash == 0 ? "/" : std::string(path.substr(0, slash));
  return std::find(folders.begin(), folders.end(), folder) != folders.end();
}

}  // namespace corvane
