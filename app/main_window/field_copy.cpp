/*
 * Builds the per-field copy items of a record and the values a copy puts on the clipboard.
 * UserNameField and PasswordField pick from the ClipboardFields list. CopyFieldValues reads the
 * chosen field plus the first field of the other kind, checking the view right and logging
 * password copies.
 */
#include "app/main_window/field_copy.h"

#include "app/session/log_action.h"
#include "engine/base.h"
#include "engine/fields.h"
#include "engine/messages.h"
#include "engine/password.h"
#include "platform/codepage.h"

namespace corvane {

namespace {

inline constexpr std::string_view kActionCopyPassword = "Copy password";

// Names and values are converted as ANSI text; if that conversion throws, the message conversion
// is used instead.
std::string Utf8(std::string_view text) {
  try {
    return AnsiToUtf8(text);
  } catch (const std::exception&) {
    return MessageToUtf8(text);
  }
}

const TPwdField* FieldOf(const TPwdPassword& record, std::int32_t number) {
  const TPwdFieldsList* structure = record.EffectiveStructure();
  return structure ? structure->FieldByNumber(number) : nullptr;
}

}  // namespace

std::vector<TClipboardField> ClipboardFields(const TPwdPassword& record) {
  std::vector<TClipboardField> fields;
  const TPwdFieldsList* structure = record.EffectiveStructure();
  if (!structure) return fields;
  for (int i = 0; i < structure->Count(); ++i) {
    const TPwdField& field = *(*structure)[i];
    if (field.FieldType == kFieldRaw || field.FieldType == kFieldGuid) continue;
    fields.push_back({field.Number, FormatMessage(scopyfieldcaption, Utf8(field.Name)), field.Kind == kKindPassword});
  }
  return fields;
}

std::optional<std::int32_t> UserNameField(const std::vector<TClipboardField>& fields) {
  for (const TClipboardField& field : fields)
    if (field.number == 1 && !field.password) return field.number;
  for (std::size_t i = 1; i < fields.size(); ++i)
    if (!fields[i].password) return fields[i].number;
  return std::nullopt;
}

std::optional<std::int32_t> PasswordField(const std::vector<TClipboardField>& fields) {
  for (const TClipboardField& field : fields)
    if (field.password) return field.number;
  return std::nullopt;
}

std::optional<TCopiedValues> CopyFieldValues(TPwdPassword& record, std::int32_t number,
                                             const std::vector<TClipboardField>& fields) {
  const TPwdField* field = FieldOf(record, number);
  if (!field) return std::nullopt;
  const bool password = field->Kind == kKindPassword;
  const bool mayView = record.HasRights("V");
  if (password) {
    if (!mayView) return std::nullopt;
    TPwdBase* base = record.GetBase();
    // When logging the copy fails, nullopt is returned, so an unlogged password never reaches the
    // clipboard.
    if (base && !LogUserAction(*base, kActionCopyPassword)) return std::nullopt;
  }
  TCopiedValues values;
  values.first = Utf8(field->TextIn(record));
  for (const TClipboardField& other : fields) {
    // Skips the chosen field, fields of the same kind, and passwords the user may not view. The
    // loop stops at the first candidate even when its field is not found, which leaves second
    // empty.
    if (other.number == number || other.password == password || (other.password && !mayView)) continue;
    if (const TPwdField* second = FieldOf(record, other.number)) values.second = Utf8(second->TextIn(record));
    break;
  }
  return values;
}

}  // namespace corvane
