/*
 * Builds, checks and stores the record editor's form. BuildRecordForm binds the record or takes
 * the folder's structure, derives the rights flags, lays the fields out into pages, then fills
 * each row from the record or, for a new record, from defaults with the initial values on top.
 * ValidateRecordForm checks the rows in field-list order without touching the database.
 * ApplyRecordForm writes the rows back by field number, and CommitRecordForm runs it inside a
 * write bracket, between the record's edit or add and its post or cancel. Plain copies of
 * passwords are zero-filled once used.
 */
#include "app/record_editor/record_form.h"

#include <algorithm>
#include <cmath>

#include "app/main_window/record_cells.h"
#include "app/record_editor/initial_values.h"
#include "app/record_editor/messages.h"
#include "app/record_editor/row_rules.h"
#include "app/session/write_bracket.h"
#include "engine/base.h"
#include "engine/fields.h"
#include "engine/folder.h"
#include "engine/messages.h"
#include "engine/password.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/locale.h"

namespace corvane {

namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Zero-fills the characters before clearing, so the old text does not stay readable in the
// string's buffer.
void Wipe(std::string& text) {
  std::fill(text.begin(), text.end(), '\0');
  text.clear();
}

// These are the fields the record's save fills in; they are shown read-only, never take initial
// values and are never the icon row.
bool IsSystemKind(std::uint8_t kind) {
  return kind == kKindCreated || kind == kKindModified || kind == kKindModifiedBy;
}

// System kinds come before type, and type before kind: a date field of password kind still gets a
// date picker, and only a date field of expiry kind gets the expiry control.
TRowControl ControlOf(const TPwdField& field) {
  if (IsSystemKind(field.Kind)) return TRowControl::ReadOnly;
  switch (field.FieldType) {
    case kFieldDate: return field.Kind == kKindExpires ? TRowControl::Expiry : TRowControl::Date;
    case kFieldInteger: return TRowControl::Integer;
    case kFieldFloat: return TRowControl::Float;
    case kFieldCheckbox: return TRowControl::Checkbox;
    default: break;
  }
  switch (field.Kind) {
    case kKindPassword: return TRowControl::Password;
    case kKindMultiline: return TRowControl::Multiline;
    case kKindUrl: return TRowControl::Url;
    case kKindPredefined: return TRowControl::Predefined;
    default: return TRowControl::Text;
  }
}

// Raw and GUID fields get no row at all.
bool IsShownType(std::uint8_t type) { return type != kFieldRaw && type != kFieldGuid; }

std::vector<std::string> PredefinedChoices(const TPwdField& field) {
  std::vector<std::string> choices;
  std::string_view rest = field.PredefinedValues;
  while (!rest.empty()) {
    // Values are separated by CR, LF or both; a CR LF pair leaves an empty line between them,
    // which is dropped like any blank line.
    const std::size_t end = rest.find_first_of("\r\n");
    const std::string_view line = rest.substr(0, end);
    if (!line.empty()) choices.push_back(AnsiToUtf8(line));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return choices;
}

// Whether `text` reads as a value of `field`'s type.
bool FitsField(const TPwdField& field, std::string_view text) {
  switch (field.FieldType) {
    // A blank date counts as no date; integer and float text must parse; other types accept any
    // text.
    case kFieldDate: return Trimmed(text).empty() || ParseShortDate(text).has_value();
    case kFieldInteger: return ParseInteger(text).has_value();
    case kFieldFloat: return ParseFloat(text).has_value();
    default: return true;
  }
}

// "+" or any non-zero integer is checked; "0", "-" and text that is no integer are unchecked.
bool CheckboxText(std::string_view text) { return text == "+" || ParseInteger(text).value_or(0) != 0; }

// The texts a new record starts with, by field index: each field's empty
// value or its default, then the initial values.
std::vector<std::string> NewRecordTexts(TPwdFieldsList& structure, std::int32_t& icon,
                                        std::string_view initialValues, std::vector<std::string>* problems) {
  std::vector<std::string> texts(static_cast<std::size_t>(structure.Count()));
  for (int i = 0; i < structure.Count(); ++i) {
    const TPwdField& field = *structure[i];
    // Defaults first: a field with a stored default starts with its text, a number field without
    // one starts with "0", and all others start empty.
    if (!field.DefaultValue.empty())
      texts[i] = field.DefaultValueText();
    else if (field.FieldType == kFieldInteger || field.FieldType == kFieldFloat)
      texts[i] = "0";
  }
  // A later entry for the same field replaces an earlier one; the icon entry changes the icon only
  // when its value is an integer.
  for (TInitialValue& entry : ParseInitialValues(initialValues)) {
    if (entry.name == kIconEntryName) {
      if (const auto number = ParseInteger(entry.value)) icon = *number;
      continue;
    }
    TPwdField* field = InitialValueField(structure, entry.name);
    if (field && !IsSystemKind(field->Kind)) {
      if (FitsField(*field, entry.value)) {
        // Zeroes the text being replaced, so a replaced password default leaves no copy behind.
        Wipe(texts[field->Index]);
        texts[field->Index] = std::move(entry.value);
      } else if (problems) {
        // Only the message is recorded, without naming the entry, and the field keeps its default.
        problems->push_back(std::string(spwdinvalidfieldvalue));
      }
    }
    // Zeroes a rejected value; a value that was taken has already been moved into `texts`.
    Wipe(entry.value);
  }
  return texts;
}

// The row's value from the engine text of a new record.
void FillFromText(TFormRow& row, std::string_view text) {
  switch (row.control) {
    case TRowControl::Date:
    // Only the whole day is kept; text that is no date gives 0, meaning no date.
    case TRowControl::Expiry: row.date = std::floor(ParseShortDate(text).value_or(0)); break;
    case TRowControl::Checkbox: row.checked = CheckboxText(text); break;
    // A new record's password text goes only into the stored value; BuildRecordForm later copies
    // it into the visible text.
    case TRowControl::Password: row.stored = AnsiToUtf8(text); row.hasStored = true; break;
    default: row.text = AnsiToUtf8(text); break;
  }
}

// The row's value from the bound record's field.
void FillFromRecord(TFormRow& row, const TPwdPassword& record, TPwdField& field, bool mayViewPasswords) {
  switch (row.control) {
    case TRowControl::Date:
    case TRowControl::Expiry: row.date = std::floor(field.AsDate()); break;
    case TRowControl::Checkbox: row.checked = field.AsBoolean(); break;
    case TRowControl::Password:
      // Without the view right the stored value is never read and hasStored stays false.
      if (mayViewPasswords) {
        std::string stored = field.RevealedText();
        row.stored = AnsiToUtf8(stored);
        Wipe(stored);
        row.hasStored = true;
      }
      break;
    // Read-only rows show the same text the main window's record cells give for the field.
    case TRowControl::ReadOnly: row.text = RecordCellText(record, field); break;
    default: row.text = AnsiToUtf8(field.AsString()); break;
  }
}

// Places the fields on the pages: in increasing order value, each page
// takes its section's fields that come after the last one placed.
void LayOut(TRecordForm& form, TPwdFieldsList& structure) {
  std::vector<TPwdField*> fields;
  for (int i = 0; i < structure.Count(); ++i)
    if (IsShownType(structure[i]->FieldType)) fields.push_back(structure[i]);
  // Stable sort by Position keeps field-list order among fields with equal positions.
  std::stable_sort(fields.begin(), fields.end(),
                   [](const TPwdField* a, const TPwdField* b) { return a->Position < b->Position; });
  // Counts the shown fields per section, with an extra final slot for categories past the last
  // section; fewer than two non-empty slots make a single page.
  std::vector<int> perSection(structure.Sections.size() + 1, 0);
  for (TPwdField* field : fields) ++perSection[std::min<std::size_t>(field->EffectiveCategory(), structure.Sections.size())];
  form.singlePage = std::count_if(perSection.begin(), perSection.end(), [](int n) { return n > 0; }) < 2;
  // At least one page is made even when the structure has no sections.
  const std::size_t sections = std::max<std::size_t>(structure.Sections.size(), 1);
  bool placedAny = false;
  std::int32_t last = 0;
  for (std::size_t section = 0; section < sections; ++section) {
    const int page = static_cast<int>(form.pages.size());
    form.pages.push_back(section < structure.Sections.size() ? AnsiToUtf8(structure.Sections[section]) : std::string());
    bool pageUsed = false;
    for (TPwdField* field : fields) {
      // Once a field is placed, a field whose Position does not exceed the last placed one is
      // skipped. Example: fields at positions 1 (section 1) and 2 (section 0) place 2 on page 0,
      // then skip 1 on page 1.
      if (placedAny && field->Position <= last) continue;
      if (!form.singlePage && field->EffectiveCategory() != section) continue;
      TFormRow row;
      row.fieldNumber = field->Number;
      row.fieldIndex = field->Index;
      row.control = ControlOf(*field);
      row.name = AnsiToUtf8(field->Name);
      row.page = page;
      if (row.control == TRowControl::Predefined) row.choices = PredefinedChoices(*field);
      form.rows.push_back(std::move(row));
      last = field->Position;
      placedAny = pageUsed = true;
    }
    // A single page takes every field in the first pass, named after the first section or empty
    // when there is none.
    if (form.singlePage) break;
    // Drops the page just added when it got no rows; no row refers to it, so the rows' page
    // indices stay valid.
    if (!pageUsed) form.pages.pop_back();
  }
}

}  // namespace

TRecordForm::~TRecordForm() {
  for (TFormRow& row : rows)
    if (row.control == TRowControl::Password) {
      Wipe(row.text);
      Wipe(row.stored);
    }
}

std::string TRecordForm::Caption(std::string_view leadText) const {
  const std::string_view shown = Trimmed(leadText);
  // The lead text becomes the caption only when the lead field is a text field and the text is not
  // blank.
  if (!requiredName.empty() && !shown.empty()) return std::string(shown);
  return std::string(existing ? srecordproperties : srecordnew);
}

TRecordForm BuildRecordForm(TPwdBase& base, TPwdFolder& folder, TPwdPassword* record,
                            std::string_view initialValues, const TFormOptions& options,
                            std::vector<std::string>* problems) {
  TRecordForm form;
  TPwdFieldsList* structure = record ? record->Bind() : folder.EffectiveStructure();
  const TPwdItem& item = record ? static_cast<const TPwdItem&>(*record) : folder;
  form.existing = record != nullptr;
  // An existing record needs "U"; a new one needs "I" or "U" on the folder, since requireAll is
  // false. A read-only database makes the form read only in either case.
  form.readOnly = base.ReadOnly || (record ? !item.HasRights("U") : !item.HasRights("IU", /*requireAll=*/false));
  form.mayViewPasswords = item.HasRights("V");
  // Changing files needs a writable form and "L"; extracting needs only "S".
  form.mayModifyFiles = !form.readOnly && item.HasRights("L");
  form.mayExtractFiles = item.HasRights("S");
  form.defaultExpiryEnabled = options.defaultExpiryEnabled;
  form.defaultExpiryDays = options.defaultExpiryDays;
  // Without a structure the form has no pages or rows but still carries the rights.
  if (!structure) return form;
  LayOut(form, *structure);

  std::vector<std::string> texts;
  if (record)
    form.icon = record->IconIndex;
  else
    texts = NewRecordTexts(*structure, form.icon, initialValues, problems);
  // Showing passwords at once needs both the option and "M", and applies only to rows that may be
  // revealed.
  const bool showAtOnce = options.showPasswords && item.HasRights("M");
  const double today = TodayDate();
  for (std::size_t r = 0; r < form.rows.size(); ++r) {
    TFormRow& row = form.rows[r];
    TPwdField& field = *structure->FieldByNumber(row.fieldNumber);
    if (record)
      FillFromRecord(row, *record, field, form.mayViewPasswords);
    else
      FillFromText(row, texts[field.Index]);
    // A value that is not among the choices leaves nothing selected, which validation then
    // reports.
    if (row.control == TRowControl::Predefined &&
        std::find(row.choices.begin(), row.choices.end(), row.text) == row.choices.end())
      row.text.clear();
    if (row.control == TRowControl::Url && row.text.empty()) row.text = std::string(kEmptyUrlText);
    // Only a new record gets the default expiry, and it overrides any default or initial value of
    // that field.
    if (row.control == TRowControl::Expiry && !record && options.defaultExpiryEnabled)
      row.date = ExpiryFromDays(options.defaultExpiryDays, today);
    if (row.control == TRowControl::Password) {
      // An existing record shows the placeholder instead of its password, and ApplyRecordForm then
      // leaves the password alone; a new record shows the text it starts with.
      row.text = form.existing ? std::string(kPasswordPlaceholder) : row.stored;
      row.mayReveal = !form.existing || form.mayViewPasswords;
      row.showChecked = showAtOnce && row.mayReveal;
    }
    // The icon stands beside the first row that is not a system field. The lead row is the first
    // that is neither a password nor "modified by", and its name is required only when it is a
    // string field.
    if (form.iconRow < 0 && !IsSystemKind(field.Kind)) form.iconRow = static_cast<int>(r);
    if (form.leadRow < 0 && field.Kind != kKindPassword && field.Kind != kKindModifiedBy) {
      form.leadRow = static_cast<int>(r);
      if (field.FieldType == kFieldString) form.requiredName = row.name;
    }
  }
  // Zeroes the starting texts, which may include password defaults or initial values.
  for (std::string& text : texts) Wipe(text);
  return form;
}

std::optional<TFormProblem> ValidateRecordForm(const TRecordForm& form) {
  // requiredName is set only together with leadRow, so the index is valid here.
  if (!form.requiredName.empty() && Trimmed(form.rows[form.leadRow].text).empty())
    return TFormProblem{form.leadRow, FormatMessage(srecordentervalue, form.requiredName)};
  std::vector<int> order(form.rows.size());
  for (std::size_t r = 0; r < order.size(); ++r) order[r] = static_cast<int>(r);
  // Rows are in layout order; sorting their indices by fieldIndex reports the first problem in
  // field-list order. Rows with fieldIndex 3 and 1 are checked as row 1, then row 0.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return form.rows[a].fieldIndex < form.rows[b].fieldIndex; });
  for (int r : order) {
    const TFormRow& row = form.rows[r];
    switch (row.control) {
      case TRowControl::Predefined:
        if (row.text.empty()) return TFormProblem{r, FormatMessage(srecordentervalue, row.name)};
        break;
      case TRowControl::Integer:
        if (!ParseInteger(row.text)) return TFormProblem{r, std::string(spwdinvalidfieldvalue)};
        break;
      case TRowControl::Float:
        if (!ParseFloat(row.text)) return TFormProblem{r, std::string(spwdinvalidfieldvalue)};
        break;
      case TRowControl::Text:
      case TRowControl::Multiline:
      case TRowControl::Url:
        try {
          // Only whether the UTF-8 text converts to the code page is checked; the result is
          // dropped.
          Utf8ToAnsi(row.text);
        } catch (const TError& error) {
          return TFormProblem{r, error.what()};
        }
        break;
      case TRowControl::Password:
        try {
          // The converted password is zero-filled at once; only a conversion error matters here.
          std::string ansi = PasswordToAnsi(row.text);
          Wipe(ansi);
        } catch (const TError& error) {
          return TFormProblem{r, error.what()};
        }
        break;
      default: break;
    }
  }
  return std::nullopt;
}

void ApplyRecordForm(const TRecordForm& form, TPwdPassword& record) {
  // SetIcon is called only when the icon really differs.
  if (record.IconIndex != form.icon) record.SetIcon(form.icon);
  TPwdFieldsList* structure = record.Bind();
  if (!structure) return;
  for (const TFormRow& row : form.rows) {
    TPwdField* field = structure->FieldByNumber(row.fieldNumber);
    if (!field) continue;
    switch (row.control) {
      case TRowControl::ReadOnly: break;
      case TRowControl::Password: {
        if (form.existing && (!form.mayViewPasswords || row.text == kPasswordPlaceholder)) break;
        std::string ansi = PasswordToAnsi(row.text);
        field->SetRawValue(ansi);
        Wipe(ansi);
        break;
      }
      case TRowControl::Url:
        field->SetRawValue(row.text == kEmptyUrlText ? std::string() : Utf8ToAnsi(row.text));
        break;
      case TRowControl::Date:
      // 0 stays "no date"; any other value is cut to the whole day.
      case TRowControl::Expiry: field->SetAsDate(row.date == 0 ? 0 : std::floor(row.date)); break;
      case TRowControl::Integer:
        // Text that does not parse leaves the field unchanged.
        if (const auto value = ParseInteger(row.text)) field->SetAsInteger(*value);
        break;
      case TRowControl::Float:
        if (const auto value = ParseFloat(row.text)) field->SetAsFloat(*value);
        break;
      case TRowControl::Checkbox: field->SetAsBoolean(row.checked); break;
      // Text, multiline and predefined rows go through the code page; a conversion error
      // propagates to CommitRecordForm, which cancels the record.
      default: field->SetRawValue(Utf8ToAnsi(row.text)); break;
    }
  }
}

TGuid CommitRecordForm(TPwdBase& base, const TGuid& folderId, const std::optional<TGuid>& recordId,
                       const TRecordForm& form, const std::function<void(TPwdPassword&)>& changeFiles,
                       bool* tookIn) {
  TWriteBracket bracket(base);
  // Reported at once, so the caller learns of a reread even when a later step throws.
  if (tookIn) *tookIn = bracket.TookIn();
  TPwdPassword* record = nullptr;
  if (recordId) {
    record = &bracket.Record(*recordId);
    // An existing record is put into edit state; a new one is added to the folder found again by
    // identifier.
    record->Edit();
  } else {
    TPwdFolder& folder = bracket.Folder(folderId);
    record = static_cast<TPwdPassword*>(folder.Items->AddItem(kItemTypeRecord, /*loading=*/false));
  }
  // The identifier is taken before any change so it can be returned after the save.
  const TGuid id = record->Guid;
  // Any failure, including one from changeFiles, cancels the record's edit and is rethrown before
  // the save is reached.
  try {
    ApplyRecordForm(form, *record);
    if (changeFiles) changeFiles(*record);
    record->Post();
  } catch (...) {
    record->Cancel();
    throw;
  }
  bracket.Save(/*makeBackup=*/true);
  // Reported again after the save, which may have read the database anew.
  if (tookIn) *tookIn = bracket.TookIn();
  return id;
}

}  // namespace corvane
