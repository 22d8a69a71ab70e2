/*
 * Presents the main options of the settings store as a table that can be found by name or by key,
 * shown as an effective text value and changed from text. EffectiveOptionValue applies policy
 * values and derived defaults before reading the stored value. SetMainOption refuses options that
 * are not writable or are locked by policy, then parses and range-checks the text into a prepared
 * write, and only then opens the store for writing through WriteInStore. The file name template
 * takes its own path, which also renames the database files.
 */
#include "app/settings/main_options.h"

#include <algorithm>
#include <charconv>
#include <functional>

#include "app/locations/file_names.h"
#include "app/locations/folders.h"
#include "app/locations/known_databases.h"
#include "app/messages.h"
#include "app/settings/app_path.h"
#include "app/settings/policies.h"
#include "app/settings/runtime_settings.h"
#include "app/settings/settings.h"
#include "engine/messages.h"
#include "platform/error.h"

namespace corvane {

namespace {

// The order here is the order that MainOptions returns and the order in which FindMainOption
// searches.
const TMainOption kOptions[] = {
    {&setting::AutoClose},
    {&setting::AutoCloseTime, {}, 0, 0, false, false},
    {&setting::AutoCloseTimeSec, {}, 3, 9999},
    {&setting::MinBasePassword, {}, 5, 999},
    {&setting::BackupOnSave, policy::DisableAutoBackup},
    {&setting::BackupCnt, {}, 1, 99},
    {&setting::BackupPath, policy::AutoBackupFolder, 0, 0, true},
    {&setting::ExpandFolders},
    {&setting::DefShowPassword},
    {&setting::DefExpTimeEnabled},
    {&setting::DefExpTime, {}, 1, 999},
    {&setting::DbFileNameTemplate, policy::DbFileNameTemplate},
    {&setting::DefBasesPath, {}, 0, 0, true},
    {&setting::RememberLastDbUser},
    {&setting::UiFont},
    {&setting::UiScaling, {}, 0, 1000},
    {&setting::LastSaveFolder},
    {&setting::CodePage, {}, 0, 65535},
};

// Option names and the words of yes/no values are ASCII.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  // ASCII case folding only; texts of different lengths compare unequal.
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

template <class TKey>
const TMainOption& OptionOfKey(const TKey& key) {
  // Matched by address, so only the setting objects listed in the table are found, not another
  // object with the same name.
  for (const TMainOption& option : kOptions)
    if (const auto* held = std::get_if<const TKey*>(&option.key); held && *held == &key) return option;
  throw TError("No main option " + std::string(key.name));
}

std::string BoolText(bool value) { return value ? "true" : "false"; }

std::string FirstDatabaseFolder() {
  const std::vector<TDatabaseFolder>& folders = DatabaseFolders();
  // The first configured folder with "%APP%" expanded, or the default folder when none is
  // configured; BackupPath's default backup folder is derived from it.
  return folders.empty() ? DefaultDatabaseFolder() : ExpandAppPath(folders.front().path);
}

bool ParseBool(const TMainOption& option, std::string_view text) {
  // Accepts true, 1, yes and on, and false, 0, no and off, in any case; any other text throws.
  for (std::string_view yes : {"true", "1", "yes", "on"})
    if (EqualIgnoringCase(text, yes)) return true;
  for (std::string_view no : {"false", "0", "no", "off"})
    if (EqualIgnoringCase(text, no)) return false;
  throw TError(FormatMessage(soption_bool, option.Name(), text));
}

std::int32_t ParseNumber(const TMainOption& option, std::string_view text) {
  std::int32_t value = 0;
  // from_chars takes no leading spaces or "+" and must consume the whole text, so "12 " is
  // refused, as is any value outside the option's minimum and maximum.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < option.minimum || value > option.maximum)
    throw TError(FormatMessage(soption_number, option.Name(), option.minimum, option.maximum, text));
  return value;
}

void WriteInStore(const std::function<void()>& write) {
  TSettingsAccess access(true);
  // A store that will not open for writing refuses the change before anything is written.
  if (!access) throw TError(std::string(soption_notwritable));
  write();
  access.Close();
}

// A template that changes renames every database file by it, as the options
// editor does once the person agreed: the files stay found.
void SetTemplate(std::string_view text) {
  std::string fileNameTemplate(text);
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!fileNameTemplate.empty() && blank(fileNameTemplate.back())) fileNameTemplate.pop_back();
  while (!fileNameTemplate.empty() && blank(fileNameTemplate.front())) fileNameTemplate.erase(0, 1);
  // The trimmed template must contain "*".
  if (fileNameTemplate.find('*') == std::string::npos) throw TError(std::string(soptinvalidtemplate));
  const bool changed = fileNameTemplate != GetDbFileNameTemplate();
  // Databases are refreshed under the old template before the new one is written, and renamed only
  // after it is stored.
  if (changed) RefreshDatabases(false, false);
  WriteInStore([&] { WriteSetting(setting::DbFileNameTemplate, fileNameTemplate); });
  if (changed) RenameAllDatabases();
}

}  // namespace

std::string_view TMainOption::Name() const {
  return std::visit([](const auto* setting) { return setting->name; }, key);
}

std::span<const TMainOption> MainOptions() { return kOptions; }

const TMainOption* FindMainOption(std::string_view name) {
  for (const TMainOption& option : kOptions)
    if (EqualIgnoringCase(option.Name(), name)) return &option;
  return nullptr;
}

const TMainOption& MainOptionOf(const TBoolSetting& key) { return OptionOfKey(key); }
const TMainOption& MainOptionOf(const TIntSetting& key) { return OptionOfKey(key); }
const TMainOption& MainOptionOf(const TTextSetting& key) { return OptionOfKey(key); }

bool OptionLocked(const TMainOption& option) {
  if (option.policy.empty()) return false;
  // DisableAutoBackup is an integer policy whose default -1 means unlocked; every other policy
  // locks the option when its string is non-empty.
  if (option.policy == policy::DisableAutoBackup) return ReadPolicyInteger(option.policy, -1) != -1;
  return !ReadPolicyString(option.policy, "").empty();
}

std::string EffectiveOptionValue(const TMainOption& option) {
  if (option.policy == policy::DisableAutoBackup && OptionLocked(option))
    return BoolText(ReadPolicyInteger(option.policy, -1) == 0);
  if (option.policy == policy::AutoBackupFolder && OptionLocked(option))
    return ExpandAppPath(ReadPolicyString(option.policy, ""));
  // These three options show derived values: the template in effect, the seconds with their
  // minute-based default, and the backup folder with its default below the first database folder.
  if (option.Name() == setting::DbFileNameTemplate.name) return GetDbFileNameTemplate();
  if (option.Name() == setting::AutoCloseTimeSec.name) return std::to_string(ReadAutoCloseSeconds());
  if (option.Name() == setting::BackupPath.name)
    return ExpandAppPath(ReadSetting(setting::BackupPath, DefaultBackupFolder(FirstDatabaseFolder())));
  struct TRead {
    std::string operator()(const TBoolSetting* setting) const { return BoolText(ReadSetting(*setting)); }
    std::string operator()(const TIntSetting* setting) const { return std::to_string(ReadSetting(*setting)); }
    // Text values are shown with "%APP%" expanded.
    std::string operator()(const TTextSetting* setting) const { return ExpandAppPath(ReadSetting(*setting)); }
  };
  return std::visit(TRead{}, option.key);
}

void SetMainOption(const TMainOption& option, std::string_view text) {
  if (!option.writable) throw TError(FormatMessage(soption_readonly, option.Name()));
  if (OptionLocked(option)) throw TError(FormatMessage(soption_locked, option.Name(), option.policy));
  // The template skips the generic write below and goes through SetTemplate.
  if (option.Name() == setting::DbFileNameTemplate.name) return SetTemplate(text);
  // Checked before the store is opened, so that a wrong value writes nothing.
  struct TWrite {
    const TMainOption& option;
    std::string_view text;
    std::function<void()> operator()(const TBoolSetting* target) const {
      return [target, value = ParseBool(option, text)] { WriteSetting(*target, value); };
    }
    std::function<void()> operator()(const TIntSetting* target) const {
      const std::int32_t value = ParseNumber(option, text);
      // The expiry period is kept as the text typed for it, as the options editor writes it.
      if (target == &setting::DefExpTime)
        return [target, value = std::to_string(value)] { WriteSettingText(*target, value); };
      return [target, value] { WriteSetting(*target, value); };
    }
    std::function<void()> operator()(const TTextSetting* target) const {
      // Folder options are stored with the program folder compacted to "%APP%".
      return [target, value = option.folder ? CompactAppPath(text) : std::string(text)] {
        WriteSetting(*target, value);
      };
    }
  };
  // std::visit builds the write, parsing the text and possibly throwing, before WriteInStore opens
  // the store.
  WriteInStore(std::visit(TWrite{option, text}, option.key));
}

}  // namespace corvane
