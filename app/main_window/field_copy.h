#pragma once
// Copying a field of the focused record to the system clipboard: the menu's
// items, one per field, and the two values a copy offers (the chosen field,
// then the first field of the other kind: the password after a user name,
// a user name after a password).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

class TPwdPassword;

constexpr std::string_view scopyfieldcaption = "Copy %s to clipboard";

// One "Copy %s to clipboard" item.
struct TClipboardField {
  std::int32_t number = 0;
  std::string caption;  // UTF-8
  bool password = false;
};

// The items for `record`: each field of its structure that holds a value a
// person reads (no raw bytes or identifiers), in the structure's order.
std::vector<TClipboardField> ClipboardFields(const TPwdPassword& record);

// The fields Ctrl+B and Ctrl+U copy: the user name (field 1 of the built-in
// structure, else the first plain text field after the title) and the first
// password field.
std::optional<std::int32_t> UserNameField(const std::vector<TClipboardField>& fields);
std::optional<std::int32_t> PasswordField(const std::vector<TClipboardField>& fields);

struct TCopiedValues {
  std::string first;   // UTF-8
  std::string second;  // empty: none
};

// The values of a copy of field `number` of `record`. A password needs the
// right to view it on the record, and passes LogUserAction("Copy password")
// first: nullopt when either refuses. The second value is the first field
// of the other kind among `fields` whose value the user may read.
std::optional<TCopiedValues> CopyFieldValues(TPwdPassword& record, std::int32_t number,
                                             const std::vector<TClipboardField>& fields);

}  // namespace corvane
