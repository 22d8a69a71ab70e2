#pragma once
// The record editor's content, Qt-free: the pages and rows laid out from a
// folder's field structure, the values the person edits (UTF-8), and the
// rules of OK (validation in field-list order) and of keeping the values in
// the record (Apply, and the commit through the write bracket).
//
// The window shows a TRecordForm, writes what the person typed back into its
// rows, and calls the functions below. Nothing reaches the database before
// CommitRecordForm. Not thread-safe.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/front_end/secret_text.h"
#include "platform/guid.h"

namespace corvane {

class TPwdBase;
class TPwdFolder;
class TPwdPassword;

enum class TRowControl {
  Text,       // one-line text
  Password,   // masked text with "Show" and generate
  Multiline,  // multi-line text with its separate window
  Url,        // text with "Go to"; empty shown as "http://"
  Predefined, // drop-down list of the field's values
  ReadOnly,   // "Created", "Modified", "Modified by": text shown only
  Date,       // date picker with "no date"
  Expiry,     // date picker with its days box
  Integer,
  Float,
  Checkbox,
};

struct TFormRow {
  std::int32_t fieldNumber = 0;
  int fieldIndex = 0;  // position in the structure's field list: validation order
  TRowControl control = TRowControl::Text;
  std::string name;    // the field's name
  int page = 0;        // index into TRecordForm::pages
  // Text rows, number rows, read-only rows; the selected entry of a
  // predefined row (empty: none).
  std::string text;
  std::vector<std::string> choices;  // predefined rows
  double date = 0;       // date and expiry rows: a whole day, 0 no date
  bool checked = false;  // checkbox rows
  // Password rows: the stored value, read when the user may see it.
  std::string stored;
  bool hasStored = false;
  bool mayReveal = true;    // "Show" enabled (generate too, unless read only)
  bool showChecked = false;  // "Show" starts checked
};

struct TRecordForm {
  TRecordForm() = default;
  TRecordForm(TRecordForm&&) = default;
  TRecordForm& operator=(TRecordForm&&) = default;
  TRecordForm(const TRecordForm&) = delete;
  TRecordForm& operator=(const TRecordForm&) = delete;
  // Wipes the passwords.
  ~TRecordForm();

  bool existing = false;
  bool readOnly = false;
  bool singlePage = false;
  bool mayViewPasswords = false;
  bool mayModifyFiles = false;
  bool mayExtractFiles = false;
  std::vector<std::string> pages;  // section names; pages without rows left out
  std::vector<TFormRow> rows;      // in layout order
  int leadRow = -1;                // focused first; -1 none
  int iconRow = -1;                // the row the icon picker stands beside
  std::string requiredName;        // the lead field's name when it is text
  std::int32_t icon = 0;
  // Expiry defaults of the options in effect.
  bool defaultExpiryEnabled = false;
  std::int32_t defaultExpiryDays = 0;

  // The window's caption for the lead text (default caption when blank).
  std::string Caption(std::string_view leadText) const;
};

// Lays out the form for `record` of `base` (bound by this call), or for a new
// record of `folder` when `record` is nullptr: its fields' default
// values, then `initialValues` (engine text, see initial_values.h) on top.
// An initial value that does not fit its field is left out and its message
// added to `problems`. Options: the password shown at once when `showPasswords`
// (and the user holds "M"); a new record's expiry set `defaultExpiryDays`
// ahead when `defaultExpiryEnabled`.
struct TFormOptions {
  bool showPasswords = false;
  bool defaultExpiryEnabled = false;
  std::int32_t defaultExpiryDays = 0;
};
TRecordForm BuildRecordForm(TPwdBase& base, TPwdFolder& folder, TPwdPassword* record,
                            std::string_view initialValues, const TFormOptions& options,
                            std::vector<std::string>* problems = nullptr);

// The first failing check of OK: the lead text blank ("Please enter value for
// %s."), then the rows in field-list order: a predefined row with nothing
// selected, an integer or float row whose text is not a number ("Invalid
// field value."), and a text that the database's code page cannot hold.
struct TFormProblem {
  int row = -1;
  std::string message;
};
std::optional<TFormProblem> ValidateRecordForm(const TRecordForm& form);

// Writes the form's values into `record` (new, or in edit state), bound by
// this call: icon, then each row as the editor keeps it. An existing record's
// password changes only when the user may view passwords and the box holds
// something other than the placeholder; an address "http://" is kept empty;
// created, modified and modified by are left to the record's save.
void ApplyRecordForm(const TRecordForm& form, TPwdPassword& record);

// The OK of the record editor, through the write bracket: what another writer
// saved is taken in, the record (`recordId`) or, for a new record, the folder
// (`folderId`) found again by identifier, the form applied, `changeFiles`
// run on the record (when set), the record posted and the database saved with
// a backup. Returns the record's identifier. Throws TError with the record
// unchanged ("Record was deleted by other user.", "Folder was deleted by
// other user.", a refused right); `tookIn` tells whether the database was
// read again (the caller shows it anew).
TGuid CommitRecordForm(TPwdBase& base, const TGuid& folderId, const std::optional<TGuid>& recordId,
                       const TRecordForm& form, const std::function<void(TPwdPassword&)>& changeFiles,
                       bool* tookIn = nullptr);

}  // namespace corvane
