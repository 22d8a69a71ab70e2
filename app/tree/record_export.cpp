/*
 * Builds the export table by walking a folder tree depth first. TExporter visits each folder's
 * items in stored order, recursing into subfolders and turning each record the user has any entry
 * on into a row. A cache per structure maps each field index to a table column, reusing a
 * same-named column unless that structure already took it. ExportRecords checks the folder's
 * rights, runs the walk, and hands the table over only once the action log accepts the export.
 */
#include "app/tree/record_export.h"

#include <algorithm>
#include <map>

#include "app/session/log_action.h"
#include "engine/base.h"
#include "engine/secure_buffer.h"
#include "platform/codepage.h"
#include "platform/locale.h"

namespace corvane {

namespace {

// Takes the text over and wipes the original.
TSecretText Secret(std::string text) {
  // The secret is made first; then this function's own copy of the plain text is wiped.
  TSecretText secret(text);
  WipeString(text);
  return secret;
}

class TExporter {
 public:
  explicit TExporter(bool includePasswords) : includePasswords_(includePasswords) {}

  void Folder(TPwdFolder& folder) {
    // The folder's structure is mapped before its items, so columns follow the structures in tree
    // order even for folders without records.
    ColumnsOf(folder.EffectiveStructure());
    for (TPwdItem* item : folder.Items->Items()) {
      if (item->IsFolder()) Folder(static_cast<TPwdFolder&>(*item));
      else Record(static_cast<TPwdPassword&>(*item), folder);
    }
  }

  // Moves the table out, leaving the exporter's copy empty, so call it once, after Folder.
  TRecordExport Result() { return std::move(export_); }

 private:
  // The column of each field of `structure`, by field index; made on first sight.
  const std::vector<int>& ColumnsOf(const TPwdFieldsList* structure) {
    // try_emplace adds an empty mapping only for an unseen structure; a seen one returns its
    // cached mapping. A null structure gets an entry that stays empty.
    auto [at, added] = columnsOf_.try_emplace(structure);
    if (!added || !structure) return at->second;
    std::vector<int>& columns = at->second;
    columns.assign(static_cast<std::size_t>(structure->Count()), 0);
    // Example: structure A with [Name, URL] gets columns 0 and 1; a later B with [url, url] maps
    // its first url to 1, and its second, finding 1 taken, to a new column 2.
    std::vector<int> taken;  // columns this structure already uses
    for (int i = 0; i < structure->Count(); ++i) {
      const TPwdField& field = *structure->DisplayField(i);
      int column = FreeColumnNamed(field.Name, taken);
      if (column < 0) {
        column = static_cast<int>(export_.columns.size());
        // engineNames_ grows in step with export_.columns, so one index names the same column in
        // both.
        export_.columns.push_back({AnsiToUtf8(field.Name), false});
        engineNames_.push_back(field.Name);
      }
      // One password field of any structure marks the whole column; the mark is never cleared.
      if (field.Kind == kKindPassword) export_.columns[static_cast<std::size_t>(column)].password = true;
      taken.push_back(column);
      columns[static_cast<std::size_t>(field.Index)] = column;
    }
    return columns;
  }

  // The first column of that name that the structure does not use yet; -1 when none.
  int FreeColumnNamed(const std::string& engineName, const std::vector<int>& taken) const {
    for (std::size_t c = 0; c < engineNames_.size(); ++c) {
      const int column = static_cast<int>(c);
      if (std::find(taken.begin(), taken.end(), column) != taken.end()) continue;
      if (CompareTextIgnoreCase(engineNames_[c], engineName) == 0) return column;
    }
    return -1;
  }

  void Record(TPwdPassword& record, TPwdFolder& folder) {
    // Records without any permission entry of the user are not his to see.
    if (!record.HasRights("")) return;
    // A missing right throws out of the whole walk, so no partial table is returned.
    record.RequireRights("P");
    if (includePasswords_) record.RequireRights("V");
    const TPwdFieldsList* structure = record.EffectiveStructure();
    const std::vector<int>& columns = ColumnsOf(structure);
    TExportRow row{&record, &folder, {}};
    for (int i = 0; structure && i < structure->Count(); ++i) {
      const TPwdField& field = *structure->DisplayField(i);
      TExportValue value{columns[static_cast<std::size_t>(field.Index)], field.Number, {}};
      // Other fields always get their text; a password field keeps empty text unless passwords are
      // included.
      if (field.Kind != kKindPassword) {
        value.text = Secret(AnsiToUtf8(field.TextIn(record)));
      } else if (includePasswords_) {
        std::string stored = field.RevealedTextIn(record);
        value.text = Secret(AnsiToUtf8(stored));
        // The revealed plain text is wiped once converted; Secret wipes the converted copy.
        WipeString(stored);
      }
      row.values.push_back(std::move(value));
    }
    export_.rows.push_back(std::move(row));
  }

  bool includePasswords_;
  TRecordExport export_;
  std::vector<std::string> engineNames_;  // the columns' names in engine text
  // Keyed by structure pointer, so records sharing one structure object share one mapping.
  std::map<const TPwdFieldsList*, std::vector<int>> columnsOf_;
};

}  // namespace

std::optional<TRecordExport> ExportRecords(TPwdFolder& folder, bool includePasswords) {
  folder.RequireRights("P");
  if (includePasswords) folder.RequireRights("V");
  TExporter exporter(includePasswords);
  exporter.Folder(folder);
  // Asked after the table is built; a refusal discards it. Without a base nothing is logged.
  if (TPwdBase* base = folder.GetBase(); base && !LogUserAction(*base, kActionExport)) return std::nullopt;
  return exporter.Result();
}

}  // namespace corvane
