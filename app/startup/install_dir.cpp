/*
 * Finds the program file in a folder. It records the folder in the current user's registry value
 * unless the value the library reads already points at a folder that holds the program. The
 * library reads the current user's value first, then the machine's.
 */
#include "app/startup/install_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include "app/settings/settings.h"
#include "platform/registry.h"

namespace corvane {

namespace {

// The hive's value; empty when it is missing or not a text.
std::string InstallDir(THive hive) {
  const std::optional<TRegKey> key = TRegKey::Open(hive, kSettingsKey);
  if (!key) return {};
  const std::optional<TRegValue> value = key->Query(kInstallDirValue);
  return value && value->type == TRegType::String ? value->text : std::string();
}

}  // namespace

std::optional<std::string> ProgramIn(const std::string& folder) {
  if (folder.empty()) return std::nullopt;
  std::string program = folder;
  if (program.back() != '/') program += '/';
  program += kProgramFileName;
  struct stat info {};
  // stat follows links, so a link to a regular executable file counts. access checks the right to
  // execute for this process's user.
  if (stat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || access(program.c_str(), X_OK) != 0)
    return std::nullopt;
  return program;
}

bool RecordInstallDir(const std::string& programFolder) {
  if (!ProgramIn(programFolder)) return false;
  std::string current = InstallDir(THive::CurrentUser);
  if (current.empty()) current = InstallDir(THive::LocalMachine);
  // Also false when the value already names `programFolder` itself: nothing needs writing.
  if (ProgramIn(current)) return false;
  TRegKey::Create(THive::CurrentUser, kSettingsKey).SetString(kInstallDirValue, programFolder);
  return true;
}

}  // namespace corvane
