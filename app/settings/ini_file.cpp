/*
 * Backs the settings store with one ini file. Load reads and parses the whole file, Save replaces
 * it through an atomic writer, and Open and Close form a bracket that keeps one parsed document in
 * bracket_. Reads use that document while a bracket is open and the file otherwise. Writes go
 * through Change, which either edits the held document and marks it changed so that Close saves
 * it, or loads, edits and saves the file at once.
 */
#include "app/settings/ini_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "app/messages.h"
#include "engine/messages.h"
#include "platform/atomic_writer.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/locale.h"

namespace corvane {

namespace {

constexpr std::string_view kOptionsSection = "Options";

std::string_view SectionName(std::string_view section) { return section.empty() ? kOptionsSection : section; }

// A file that nobody may write is read-only, also for a superuser.
bool IsReadOnly(const std::string& path) {
  struct stat info {};
  // 0222 tests the write bits of owner, group and others together.
  return ::stat(path.c_str(), &info) == 0 && (info.st_mode & 0222) == 0;
}

}  // namespace

TIniDocument TAppIniFile::Load() const {
  struct stat info {};
  // Only a missing file counts as an empty document; other stat failures are left to TFile::Open.
  if (::stat(path_.c_str(), &info) != 0 && errno == ENOENT) return {};
  TFile file = TFile::Open(path_, TFile::TMode::kRead);
  const std::uint64_t size = file.Remaining();
  // The size is checked before any bytes are allocated or read.
  if (size > kMaxFileSize) throw TError(FormatMessage(serr_inifiletoolarge, path_));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  file.ReadExactly(bytes);
  return TIniDocument::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void TAppIniFile::Save(const TIniDocument& document) const {
  TAtomicWriter writer(path_);
  writer.File().Write(document.Text());
  writer.Commit();
}

bool TAppIniFile::Open(bool forWriting) {
  // Any earlier bracket is closed first, which saves its pending writes.
  Close();
  try {
    if (forWriting) {
      if (IsReadOnly(path_)) return false;
      // Opened for writing and closed again at once: refused when another
      // writer holds it or the system denies writing.
      TFile::Open(path_, TFile::TMode::kWrite).Close();
    }
    // When loading fails, the bracket stays closed and writing_ stays false, as Close left it.
    bracket_ = Load();
  } catch (const TError&) {
    return false;
  }
  writing_ = forWriting;
  return true;
}

void TAppIniFile::Close() {
  // The document and flags are taken out before saving, so the store is already closed even if
  // Save throws.
  std::optional<TIniDocument> document = std::move(bracket_);
  const bool save = writing_ && changed_;
  bracket_.reset();
  writing_ = changed_ = false;
  // A bracket opened for reading, or one without changes, writes nothing.
  if (save && document) Save(*document);
}

std::optional<std::string> TAppIniFile::Get(std::string_view section, std::string_view key) {
  if (bracket_) return bracket_->Get(SectionName(section), key);
  try {
    return Load().Get(SectionName(section), key);
  } catch (const TError&) {
    return std::nullopt;
  }
}

template <class TChange>
void TAppIniFile::Change(TChange change) {
  if (writing_) {
    // Inside a write bracket the change only edits the held document; Close saves it.
    change(*bracket_);
    changed_ = true;
    return;
  }
  // Load throws on an unreadable file before anything is written, so such a file is never
  // replaced.
  TIniDocument document = Load();
  change(document);
  Save(document);
  // A read bracket's document receives the same change, so later reads within it see the write.
  if (bracket_) change(*bracket_);
}

std::string TAppIniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) {
  std::optional<std::string> value = Get(section, key);
  return value ? *value : std::string(defaultValue);
}

std::int32_t TAppIniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) {
  const std::optional<std::string> value = Get(section, key);
  // Text that ParseInteger rejects reads as the default.
  const std::optional<std::int32_t> number = value ? ParseInteger(*value) : std::nullopt;
  return number ? *number : defaultValue;
}

bool TAppIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) {
  const std::optional<std::string> value = Get(section, key);
  const std::optional<std::int32_t> number = value ? ParseInteger(*value) : std::nullopt;
  return number ? *number != 0 : defaultValue;
}

void TAppIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Change([&](TIniDocument& document) { document.Set(SectionName(section), key, value); });
}

void TAppIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void TAppIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TAppIniFile::DeleteValue(std::string_view section, std::string_view key) {
  Change([&](TIniDocument& document) { document.Erase(SectionName(section), key); });
}

}  // namespace corvane
