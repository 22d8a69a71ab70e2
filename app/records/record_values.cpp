/*
 * Turns editor text into stored field values and applies the record-wide rules for them. The lead
 * field is picked from the display layout, and only a text lead field is required to be filled in.
 * CheckFieldText validates typed text by field type; SetFieldText runs it before writing, so a
 * rejected text leaves the field unchanged. ApplyDefaultValues fills a freshly bound new record
 * from the fields' defaults.
 */
#include "app/records/record_values.h"

#include "engine/fields.h"
#include "engine/messages.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/locale.h"

namespace corvane {

namespace {

// A check box's text: "+" as a list shows a checked box, or a number.
std::optional<bool> ReadCheckBox(std::string_view text) {
  if (text.empty()) return false;
  if (text == "+") return true;
  // "0" reads as unchecked and "-3" as checked. Text that is neither empty, "+" nor a number gives
  // nullopt, which CheckFieldText rejects.
  if (const std::optional<std::int32_t> number = ParseInteger(text)) return *number != 0;
  return std::nullopt;
}

}  // namespace

const TPwdField* LeadField(const TPwdFieldsList& structure) {
  // Fields are visited in display order, not storage order, so moving a column in the layout can
  // change the lead field.
  for (int i = 0; i < structure.Count(); ++i) {
    const TPwdField* field = structure.DisplayField(i);
    if (field->Kind != kKindPassword && field->Kind != kKindModifiedBy) return field;
  }
  return nullptr;
}

const TPwdField* RequiredNameField(const TPwdFieldsList& structure) {
  const TPwdField* lead = LeadField(structure);
  return lead && lead->FieldType == kFieldString ? lead : nullptr;
}

void RequireRecordName(const TPwdFieldsList& structure, const std::vector<TFieldValue>& values) {
  const TPwdField* required = RequiredNameField(structure);
  if (!required) return;
  // Only a value given for the required field is checked. A values list that omits that field
  // passes, as does a list with no required field at all.
  for (const TFieldValue& value : values) {
    if (value.field != required) continue;
    // Empty text and text made only of spaces, tabs, CR and LF both count as blank.
    if (value.text.Text().find_first_not_of(" \t\r\n") == std::string::npos)
      throw TError(FormatMessage(sentervalue, AnsiToUtf8(required->Name)));
  }
}

void CheckFieldText(const TPwdField& field, std::string_view text) {
  bool valid = true;
  switch (field.FieldType) {
    case kFieldDate: valid = text.empty() || ParseShortDate(text).has_value(); break;
    case kFieldInteger: valid = ParseInteger(text).has_value(); break;
    case kFieldFloat: valid = ParseFloat(text).has_value(); break;
    case kFieldCheckbox: valid = ReadCheckBox(text).has_value(); break;
    // Any other field type takes whatever text it is given.
    default: break;
  }
  if (!valid) throw TError(std::string(spwdinvalidfieldvalue));
}

void SetFieldText(TPwdField& field, std::string_view text) {
  CheckFieldText(field, text);
  // ReadCheckBox has a value here because CheckFieldText would have thrown otherwise.
  if (field.FieldType == kFieldCheckbox)
    field.SetAsBoolean(*ReadCheckBox(text));
  else
    field.SetAsString(text);
}

void ApplyDefaultValues(TPwdFieldsList& structure) {
  for (int i = 0; i < structure.Count(); ++i) {
    TPwdField& field = *structure[i];
    // Fields with an empty default are skipped, and IsUnloggedKind kinds keep their own values.
    // The stored text comes from DefaultValueText().
    if (!field.DefaultValue.empty() && !IsUnloggedKind(field.Kind)) field.SetAsString(field.DefaultValueText());
  }
}

}  // namespace corvane
