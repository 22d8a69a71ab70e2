/*
 * Searches a database tree depth first for records whose field texts contain the given text,
 * ignoring case. TSearch walks folders in stored order, skips records without any entry of the
 * user, gathers per record its matching fields in display order, and notes whether the named field
 * appeared in any folder or record structure. SearchRecords rejects empty text before the walk and
 * an unknown field name after it.
 */
#include "app/tree/record_search.h"

#include "engine/base.h"
#include "engine/messages.h"
#include "engine/secure_buffer.h"
#include "platform/error.h"
#include "platform/locale.h"

namespace corvane {

namespace {

class TSearch {
 public:
  TSearch(std::string_view text, std::string_view fieldName) : text_(text), fieldName_(fieldName) {}

  void Folder(const TPwdFolder& folder) {
    // A folder's own structure counts for the name even when it holds no records; Structure may be
    // null.
    if (!fieldName_.empty() && folder.Structure && folder.Structure->FieldByName(fieldName_)) fieldKnown_ = true;
    for (TPwdItem* item : folder.Items->Items()) {
      if (item->IsFolder())
        Folder(static_cast<const TPwdFolder&>(*item));
      else if (item->HasRights(""))
        Record(static_cast<TPwdPassword&>(*item));
    }
  }

  // With no field name every field is searched, so the name counts as known.
  bool FieldKnown() const { return fieldName_.empty() || fieldKnown_; }
  std::vector<TRecordMatch>& Matches() { return matches_; }

 private:
  void Record(TPwdPassword& record) {
    const TPwdFieldsList* structure = record.EffectiveStructure();
    if (!structure) return;
    const TPwdField* only = fieldName_.empty() ? nullptr : structure->FieldByName(fieldName_);
    // With a field name, a record whose structure lacks that field is skipped whole.
    if (!fieldName_.empty() && !only) return;
    fieldKnown_ = fieldKnown_ || only;
    const bool seesPasswords = record.HasRights("V");
    TRecordMatch match{&record, {}};
    for (int i = 0; i < structure->Count(); ++i) {
      const TPwdField& field = *structure->DisplayField(i);
      if (only && only != &field) continue;
      // Password fields without "V" are skipped, not refused, so a search never fails on rights.
      if (field.Kind == kKindPassword && !seesPasswords) continue;
      if (Holds(field, record)) match.fields.push_back(&field);
    }
    if (!match.fields.empty()) matches_.push_back(std::move(match));
  }

  bool Holds(const TPwdField& field, const TPwdPassword& record) const {
    if (field.Kind != kKindPassword) return ContainsTextIgnoreCase(field.TextIn(record), text_);
    std::string password = field.RevealedTextIn(record);
    const bool holds = ContainsTextIgnoreCase(password, text_);
    // The revealed password is wiped after the comparison.
    WipeString(password);
    return holds;
  }

  // Both views borrow the caller's strings, so a TSearch must not outlive SearchRecords'
  // arguments.
  std::string_view text_;
  std::string_view fieldName_;
  bool fieldKnown_ = false;
  std::vector<TRecordMatch> matches_;
};

}  // namespace

std::vector<TRecordMatch> SearchRecords(TPwdBase& base, std::string_view text, std::string_view fieldName) {
  if (text.empty()) throw TError(std::string(ssearch_emptytext));
  TSearch search(text, fieldName);
  search.Folder(base);
  // Checked only after the walk, since any structure met may hold the name; a known name with no
  // match returns an empty list.
  if (!search.FieldKnown()) throw TError(FormatMessage(ssearch_unknownfield, fieldName));
  return std::move(search.Matches());
}

}  // namespace corvane
