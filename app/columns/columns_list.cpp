/*
 * Keeps the working copy of the record list's columns in step with a folder's field structure.
 * Build reads the structure into columns, Move and ReadHeader rearrange them in memory, and
 * WriteTo puts the layout back into the fields' column attributes. HeaderDiffers tells whether a
 * header change needs taking in before ReadHeader runs. Columns are matched to fields by name when
 * built and by number when written, and Build refreshes every column's number so the two stay
 * paired.
 */
#include "app/columns/columns_list.h"

#include <algorithm>

#include "engine/base.h"
#include "engine/fields.h"
#include "platform/codepage.h"
#include "platform/error.h"

namespace corvane {

namespace {

// A name the conversion rejects is shown as its raw bytes, so a column is still built.
std::string CaptionOf(const std::string& fieldName) {
  try {
    return AnsiToUtf8(fieldName);
  } catch (const TError&) {
    return fieldName;
  }
}

bool HasFieldNamed(const TPwdFieldsList& fields, std::string_view name) {
  for (int i = 0; i < fields.Count(); ++i)
    if (fields[i]->Name == name) return true;
  return false;
}

// Whether `header` shows each of `count` visible columns exactly once.
bool ShowsEveryColumnOnce(const std::vector<THeaderColumn>& header, std::size_t count) {
  // A header with a missing, repeated or out-of-range entry is refused, so the callers never index
  // `visible` with a bad value.
  if (header.size() != count) return false;
  std::vector<bool> seen(count, false);
  for (const THeaderColumn& shown : header) {
    if (shown.column < 0 || static_cast<std::size_t>(shown.column) >= count || seen[shown.column]) return false;
    seen[shown.column] = true;
  }
  return true;
}

}  // namespace

void TcvColumnsList::Build(const TPwdFieldsList& fields, bool keep) {
  if (keep) {
    std::erase_if(columns_, [&](const TcvColumn& column) { return !HasFieldNamed(fields, column.fieldName); });
  } else {
    columns_.clear();
  }
  // With `keep`, kept columns stay in their old order. Example: kept [A, C] and fields A, B, C
  // give A at 0, B inserted at 1 and C found at 2, so the result is [A, B, C].
  int previous = -1;  // the column of the field before, in column order
  for (int position = 0; position < fields.Count(); ++position) {
    const TPwdField* field = fields.FieldByColumn(position);
    if (!field) continue;
    int index = FindByFieldName(field->Name);
    if (index < 0) {
      TcvColumn column{CaptionOf(field->Name), field->Name,       field->Number,
                       field->ColumnWidth,     field->ColumnExtra, field->ColumnVisible};
      index = previous + 1;
      columns_.insert(columns_.begin() + index, std::move(column));
    }
    columns_[static_cast<std::size_t>(index)].fieldNumber = field->Number;
    previous = index;
  }
}

int TcvColumnsList::FindByFieldName(std::string_view fieldName) const {
  for (int i = 0; i < Count(); ++i)
    if (columns_[static_cast<std::size_t>(i)].fieldName == fieldName) return i;
  return -1;
}

int TcvColumnsList::FindByFieldNumber(std::int32_t fieldNumber) const {
  for (int i = 0; i < Count(); ++i)
    if (columns_[static_cast<std::size_t>(i)].fieldNumber == fieldNumber) return i;
  return -1;
}

void TcvColumnsList::Move(int from, int to) {
  if (from < 0 || to < 0 || from >= Count() || to >= Count() || from == to) return;
  const auto first = columns_.begin();
  if (from < to) {
    // Example: [A, B, C, D] with from 1 and to 3 becomes [A, C, D, B].
    std::rotate(first + from, first + from + 1, first + to + 1);
  } else {
    // Example: [A, B, C, D] with from 3 and to 1 becomes [A, D, B, C].
    std::rotate(first + to, first + from, first + from + 1);
  }
}

std::vector<int> TcvColumnsList::VisibleColumns() const {
  std::vector<int> visible;
  for (int i = 0; i < Count(); ++i)
    if (columns_[static_cast<std::size_t>(i)].visible) visible.push_back(i);
  return visible;
}

int TcvColumnsList::ShownWidth(int index, const std::optional<TColumnFontMetrics>& metrics) const {
  const TcvColumn& column = (*this)[index];
  if (column.widthChars > 0 && metrics) return column.widthChars * metrics->CharPixels();
  return column.width;
}

bool TcvColumnsList::HeaderDiffers(const std::vector<THeaderColumn>& header,
                                   const std::optional<TColumnFontMetrics>& metrics) const {
  const std::vector<int> visible = VisibleColumns();
  // A malformed header counts as no difference, so nothing is stored from it.
  if (!ShowsEveryColumnOnce(header, visible.size())) return false;
  for (std::size_t k = 0; k < header.size(); ++k) {
    if (header[k].column != static_cast<int>(k)) return true;
    if (header[k].width != ShownWidth(visible[k], metrics)) return true;
  }
  return false;
}

void TcvColumnsList::ReadHeader(const std::vector<THeaderColumn>& header,
                                const std::optional<TColumnFontMetrics>& metrics) {
  const std::vector<int> visible = VisibleColumns();
  if (!ShowsEveryColumnOnce(header, visible.size())) return;
  std::vector<TcvColumn> columns = columns_;
  for (std::size_t k = 0; k < header.size(); ++k) {
    // The visible column shown at header place k fills the k-th visible slot. Example: visible [0,
    // 2, 3] and header columns [2, 0, 1] put column 3 into slot 0, column 0 into slot 2 and column
    // 2 into slot 3; hidden slot 1 stays.
    const int source = visible[static_cast<std::size_t>(header[k].column)];
    TcvColumn column = columns_[static_cast<std::size_t>(source)];
    // The width is compared with the unchanged `columns_`, so a column merely moved keeps its
    // width in characters.
    if (header[k].width != ShownWidth(source, metrics)) {
      column.width = std::max(header[k].width, 0);
      column.widthChars = 0;
    }
    columns[static_cast<std::size_t>(visible[k])] = std::move(column);
  }
  columns_ = std::move(columns);
}

void TcvColumnsList::WriteTo(TPwdFieldsList& fields) const {
  // Every caption is converted first, so a failure writes nothing.
  std::vector<std::string> names;
  for (const TcvColumn& column : columns_) names.push_back(Utf8ToAnsi(column.caption));
  // Only columns whose field exists take a position, so the positions run from 0 without gaps.
  std::int32_t position = 0;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const TcvColumn& column = columns_[i];
    TPwdField* field = fields.FieldByNumber(column.fieldNumber);
    if (!field) continue;
    if (!names[i].empty()) field->SetName(names[i]);
    field->SetColumnWidth(column.width);
    field->SetColumnExtra(column.widthChars);
    field->SetColumnVisible(column.visible);
    field->SetColumnPosition(position++);
  }
  if (TPwdBase* base = fields.Base()) base->SetModified(true);
}

}  // namespace corvane
