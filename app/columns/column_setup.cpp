#include "app/columns/column_setup.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "app/columns/messages.h"
#include "app/locations/known_databases.h"
#include "app/session/messages.h"
#include "app/session/write_bracket.h"
#include "engine/base.h"
#include "platform/codepage.h"
#include "platform/error.h"

namespace corvane {

namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

int WidthUnits(std::string_view text) {
  text = Trimmed(text);
  int units = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), units);
  if (error != std::errc() || end != text.data() + text.size()) units = 1;
  return std::clamp(units, 1, kMaxColumnWidthUnits);
}

// The structure `fields` is, found again in `base` by the Guid of the folder
// that owns it (`ownerId`); nullptr when that folder or its structure is gone.
TPwdFieldsList* FindStructure(TPwdBase& base, const TGuid& ownerId) {
  TPwdItem* item = base.FindItem(ownerId);
  if (!item || !item->IsFolder()) return nullptr;
  return static_cast<TPwdFolder*>(item)->Structure.get();
}

// Writes `layout` into the structure owned by folder `ownerId` inside the
// write bracket: what another writer saved is taken in first, the structure
// is found again, and a database that others write too is saved at once
// without a backup copy. Returns the structure written.
TPwdFieldsList& WriteLayout(TPwdBase& base, const TGuid& ownerId, const TcvColumnsList& layout) {
  TWriteBracket bracket(base);
  TPwdFieldsList* fields = FindStructure(base, ownerId);
  if (!fields) throw TError(std::string(sfolderdeleted), TErrorKind::Gone);
  layout.WriteTo(*fields);
  if (base.ConcurrentWrite) bracket.Save(/*makeBackup=*/false);
  return *fields;
}

TGuid OwnerId(const TPwdBase& base, const TPwdFieldsList& fields) {
  return fields.OwnerFolder ? fields.OwnerFolder->Guid : base.Guid;
}

}  // namespace

TColumnsDialogButtons ColumnsDialogButtons(int selectedRow, int rowCount) {
  const bool selected = selectedRow >= 0 && selectedRow < rowCount;
  return {selected && selectedRow > 0, selected && selectedRow + 1 < rowCount, selected};
}

void CheckColumnsVisible(const TcvColumnsList& columns) {
  if (columns.VisibleColumns().empty()) throw TError(std::string(scolumnsnovisible));
}

int ColumnWidthUnits(const TcvColumn& column, const std::optional<TColumnFontMetrics>& metrics) {
  if (column.widthChars > 0) return column.widthChars;
  if (metrics) return column.width / metrics->CharPixels() + 1;
  return column.width;
}

void ApplyColumnProperties(TcvColumn& column, std::string_view caption, bool mayEditCaption,
                           std::string_view widthText, const std::optional<TColumnFontMetrics>& metrics) {
  if (mayEditCaption) {
    caption = Trimmed(caption);
    if (caption.empty()) throw TError(std::string(scolumnemptycaption));
    // The caption becomes the field's name, which the code page must hold.
    Utf8ToAnsi(caption);
    column.caption = std::string(caption);
  }
  const int units = WidthUnits(widthText);
  if (units == ColumnWidthUnits(column, metrics)) return;
  column.width = metrics ? units * metrics->CharPixels() : units;
  column.widthChars = units;
}

void KeepColumnSetup(TPwdBase& base, TPwdFieldsList& fields, TcvColumnsList& windowColumns,
                     const TcvColumnsList& confirmed) {
  TPwdFieldsList& written = WriteLayout(base, OwnerId(base, fields), confirmed);
  // Built anew: a renamed caption renamed its field.
  windowColumns.Build(written, /*keep=*/false);
}

THeaderStore StoreHeaderLayout(TPwdBase& base, TPwdFieldsList& fields, TcvColumnsList& windowColumns,
                               const std::vector<THeaderColumn>& header,
                               const std::optional<TColumnFontMetrics>& metrics) {
  if (!IsDatabaseOpen(base) || base.ReadOnly) return THeaderStore::Unchanged;
  if (!windowColumns.HeaderDiffers(header, metrics)) return THeaderStore::Unchanged;
  TcvColumnsList changed = windowColumns;
  changed.ReadHeader(header, metrics);
  if (!base.ConcurrentWrite) {
    changed.WriteTo(fields);
    windowColumns = std::move(changed);
    return THeaderStore::MarkedModified;
  }
  const TGuid ownerId = OwnerId(base, fields);
  try {
    WriteLayout(base, ownerId, changed);
  } catch (const TError&) {
    // The structure shows the kept layout again, as the header will; a
    // failed take-in may have read the database again, or closed it.
    if (TPwdFieldsList* found = IsDatabaseOpen(base) ? FindStructure(base, ownerId) : nullptr)
      windowColumns.WriteTo(*found);
    return THeaderStore::Undone;
  }
  windowColumns = std::move(changed);
  return THeaderStore::Saved;
}

}  // namespace corvane
