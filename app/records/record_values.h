#pragma once
// The values of a record as an editor gives them: which field names the
// record, the check that it is not left empty, how a typed date, number or
// check box is read, and the folder's default values of a new record.
// Texts are engine text (the database code page).

#include <string_view>
#include <vector>

#include "app/front_end/secret_text.h"

namespace corvane {

class TPwdField;
class TPwdFieldsList;

inline constexpr std::string_view sentervalue = "Please enter value for %s.";

// One value to store. The text is kept as a secret: it may be a password.
struct TFieldValue {
  TPwdField* field;
  TSecretText text;
};

// The lead field: the first field in the editor's layout that is neither a
// password nor "Modified by"; nullptr when there is none.
const TPwdField* LeadField(const TPwdFieldsList& structure);
// The lead field when it is a text field, which then names the record and
// must not be left empty; nullptr otherwise.
const TPwdField* RequiredNameField(const TPwdFieldsList& structure);

// Throws "Please enter value for %s." (the field's name, in UTF-8) when
// `values` would leave the required name field empty or blank.
void RequireRecordName(const TPwdFieldsList& structure, const std::vector<TFieldValue>& values);

// Checks that `text` reads as a value of the field's type, since the engine
// would quietly store what does not as nothing: a date in the locale's short
// form (empty: no date), a whole number, a number in the locale's form, a
// check box as "+" or a number (checked unless 0) or empty (unchecked).
// Throws "Invalid field value.".
void CheckFieldText(const TPwdField& field, std::string_view text);
// Checks and stores `text` in the field of the bound record.
void SetFieldText(TPwdField& field, std::string_view text);

// Gives every field of the bound new record that has a default value that
// value (fields filled in automatically excepted).
void ApplyDefaultValues(TPwdFieldsList& structure);

}  // namespace corvane
