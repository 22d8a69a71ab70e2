#pragma once
// The main options one by one: each with the range it is set within, the
// policy that may lock it, and the value the program works with. Read and
// set by name, as a command does; the options editor reads them as one set
// (ReadOptionsValues in options_save.h).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "app/settings/keys.h"

namespace corvane {

inline constexpr std::string_view soption_locked = "The setting %s is set by the policy %s and cannot be changed.";
inline constexpr std::string_view soption_readonly = "The setting %s is only read, never written.";
inline constexpr std::string_view soption_number = "The setting %s takes a whole number from %d to %d, not '%s'.";
inline constexpr std::string_view soption_bool = "The setting %s takes true or false, not '%s'.";
inline constexpr std::string_view soption_notwritable = "The settings cannot be written.";

struct TMainOption {
  std::variant<const TBoolSetting*, const TIntSetting*, const TTextSetting*> key;
  std::string_view policy = {};  // the policy that locks it, if any
  std::int32_t minimum = 0;      // the range a number is set within
  std::int32_t maximum = 0;
  bool folder = false;  // stored with "%APP%" for the program's folder
  bool writable = true;

  std::string_view Name() const;
};

// Every main option, in the order they are listed.
std::span<const TMainOption> MainOptions();
// The option named `name` (without regard to case), or nullptr.
const TMainOption* FindMainOption(std::string_view name);
// The option of `key`; every key of the main options has one.
const TMainOption& MainOptionOf(const TBoolSetting& key);
const TMainOption& MainOptionOf(const TIntSetting& key);
const TMainOption& MainOptionOf(const TTextSetting& key);

// Whether the option's policy is set, so that it decides the value.
// DisableAutoBackup is read as a number: absent -1, 0 backups allowed.
bool OptionLocked(const TMainOption& option);

// The value the program works with, as text ("true"/"false" for yes/no
// options, "%APP%" expanded): the policy's where one locks it, else the
// store's with the defaults filled in. Read inside a settings bracket.
std::string EffectiveOptionValue(const TMainOption& option);

// Sets the option from `text`. Yes/no options take true, 1, yes, on, false,
// 0, no, off (any case); numbers are checked against the range; folders are
// stored with "%APP%". A new file-name template must hold "*" and renames
// every database file by it. Throws soption_readonly, soption_locked,
// soption_bool, soption_number, "Invalid database file name template." or
// soption_notwritable; a wrong value writes nothing.
void SetMainOption(const TMainOption& option, std::string_view text);

}  // namespace corvane
