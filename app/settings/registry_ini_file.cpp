/*
 * Implements the settings store over a registry key of the current user, where a section is a
 * subkey and values go through the registry-value conversions. Open keeps a key handle for the
 * bracket's life. Without one, reads open the root key anew on each call and writes create it.
 */
#include "app/settings/registry_ini_file.h"

#include "app/settings/registry_values.h"
#include "platform/error.h"

namespace corvane {

bool TRegistryIniFile::Open(bool forWriting) {
  // A key held from an earlier bracket is dropped first, so a failed open leaves none.
  Close();
  try {
    if (forWriting) {
      key_ = TRegKey::Create(THive::CurrentUser, keyPath_);
    } else {
      key_ = TRegKey::Open(THive::CurrentUser, keyPath_);
    }
  } catch (const TError&) {
    // An error while opening or creating counts as a failed open.
    key_.reset();
  }
  return key_.has_value();
}

std::optional<TRegKey> TRegistryIniFile::OpenSection(std::string_view section) const {
  if (key_) return key_->OpenSubKey(section);
  // Reading works even without Open: the root key is opened for this one call.
  std::optional<TRegKey> root = TRegKey::Open(THive::CurrentUser, keyPath_);
  return root ? root->OpenSubKey(section) : std::nullopt;
}

std::optional<TRegValue> TRegistryIniFile::Query(std::string_view section, std::string_view key) const {
  try {
    std::optional<TRegKey> sectionKey = OpenSection(section);
    if (!sectionKey) return std::nullopt;
    return sectionKey->Query(key);
  } catch (const TError&) {
    return std::nullopt;
  }
}

TRegKey TRegistryIniFile::WritableSection(std::string_view section) const {
  if (key_) return key_->CreateSubKey(section);
  // Creating the key or subkey is not guarded here, so its errors reach the writing caller.
  return TRegKey::Create(THive::CurrentUser, keyPath_).CreateSubKey(section);
}

std::string TRegistryIniFile::ReadString(std::string_view section, std::string_view key,
                                         std::string_view defaultValue) {
  const std::optional<TRegValue> value = Query(section, key);
  const std::optional<std::string> text = value ? RegValueText(*value) : std::nullopt;
  // A missing section, a missing value and a value of no usable type all give the default.
  return text ? *text : std::string(defaultValue);
}

std::int32_t TRegistryIniFile::ReadInteger(std::string_view section, std::string_view key,
                                           std::int32_t defaultValue) {
  const std::optional<TRegValue> value = Query(section, key);
  const std::optional<std::int32_t> number = value ? RegValueInteger(*value) : std::nullopt;
  return number ? *number : defaultValue;
}

bool TRegistryIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) {
  const std::optional<TRegValue> value = Query(section, key);
  const std::optional<bool> flag = value ? RegValueBool(*value) : std::nullopt;
  return flag ? *flag : defaultValue;
}

void TRegistryIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  WritableSection(section).SetString(key, value);
}

void TRegistryIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  // The number's bits are stored as a DWORD: -1 is kept as 0xFFFFFFFF, which reads back as -1.
  WritableSection(section).SetDWord(key, static_cast<std::uint32_t>(value));
}

void TRegistryIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WritableSection(section).SetDWord(key, value ? 1 : 0);
}

void TRegistryIniFile::DeleteValue(std::string_view section, std::string_view key) {
  // A missing section means there is nothing to delete.
  std::optional<TRegKey> sectionKey = OpenSection(section);
  if (sectionKey) sectionKey->DeleteValue(key);
}

}  // namespace corvane
