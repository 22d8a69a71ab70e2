#pragma once
// The initial-values text of a new record: a list of entries NAME=VALUE
// separated by commas outside double quotes. A name or value may be enclosed
// in double quotes, a doubled quote inside standing for one; the character 1
// in a value stands for a line break. A name is a field's name, "@#" and a
// field number, "@title@", "@url@" (the first address field), "@password@"
// (the first password field) or "@icon@" (the record's icon number).
// "Clone record..." writes a record in this form.
//
// Texts are engine texts (the database's code page).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class TPwdField;
class TPwdFieldsList;
class TPwdPassword;

inline constexpr std::string_view kIconEntryName = "@icon@";

struct TInitialValue {
  std::string name;
  std::string value;
};

// The entries of `text` in their order, names and values unquoted; entries
// without "=" are left out.
std::vector<TInitialValue> ParseInitialValues(std::string_view text);

// The field of `structure` that the entry name `name` selects; nullptr when
// none does (and for "@icon@").
TPwdField* InitialValueField(const TPwdFieldsList& structure, std::string_view name);

// The text "Clone record..." builds from `record` (bound to its structure by
// this call): its icon, then every field in field-list order by number,
// passwords only when `withPasswords`. Wipe it after use when it may hold
// passwords.
std::string CloneRecordText(TPwdPassword& record, bool withPasswords);

}  // namespace corvane
