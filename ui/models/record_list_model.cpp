/*
 * Presents one database's records as a Qt table whose rows are record identifiers and whose
 * columns are field numbers. The Show methods record a source (a folder, the expired records or a
 * search result) and call Refill, which resets the model around Fill. Fill resolves that source
 * into rows, columns, headers and widths. Every read resolves the database through Known and the
 * record through FindItem, so a database that was closed or dropped meanwhile yields empty cells.
 */
#include "ui/models/record_list_model.h"

#include <QApplication>
#include <QPalette>

#include "app/locations/known_databases.h"
#include "app/main_window/database_tree.h"
#include "app/main_window/image_index.h"
#include "app/main_window/record_cells.h"
#include "app/session/expired.h"
#include "engine/fields.h"
#include "engine/password.h"
#include "platform/codepage.h"
#include "ui/resources/image_list.h"

namespace corvane {

namespace {

// The known database at `base`, or nullptr when the list no longer holds it.
TPwdBase* Known(const TPwdBase* base) {
  // Only the pointer value is compared until a match is found in the list. A database that is
  // still listed but closed counts as gone.
  if (!base) return nullptr;
  for (TKnownDatabase& known : KnownDatabases())
    if (known.base.get() == base) return IsDatabaseOpen(*known.base) ? known.base.get() : nullptr;
  return nullptr;
}

QString HeaderText(const TPwdField& field) {
  // An empty Name falls back to the field's Description.
  return QString::fromStdString(MessageToUtf8(field.Name.empty() ? field.Description : field.Name));
}

}  // namespace

TRecordListModel::TRecordListModel(QObject* parent) : QAbstractTableModel(parent) {}

TPwdBase* TRecordListModel::Database() const { return Known(base_); }

TPwdFolder* TRecordListModel::Folder() const {
  TPwdBase* base = Database();
  // In the expired and found modes no folder is shown, even when folderId_ would still resolve.
  if (!base || expired_ || found_) return nullptr;
  TPwdItem* item = base->FindItem(folderId_);
  return item && item->IsFolder() ? static_cast<TPwdFolder*>(item) : nullptr;
}

void TRecordListModel::ShowFolder(TPwdBase& base, TPwdFolder& folder) {
  base_ = &base;
  folderId_ = folder.Guid;
  expired_ = found_ = false;
  Refill();
}

void TRecordListModel::ShowExpired(TPwdBase& base) {
  base_ = &base;
  folderId_ = {};
  expired_ = true;
  found_ = false;
  Refill();
}

void TRecordListModel::ShowFound(TPwdBase& base, std::vector<TGuid> records) {
  base_ = &base;
  folderId_ = {};
  expired_ = false;
  found_ = true;
  foundRecords_ = std::move(records);
  Refill();
}

// expired_ and foundRecords_ are left as they are; with base_ null, Fill produces an empty table
// anyway.
void TRecordListModel::Clear() {
  base_ = nullptr;
  found_ = false;
  Refill();
}

void TRecordListModel::Refill() {
  beginResetModel();
  Fill();
  endResetModel();
}

void TRecordListModel::Fill() {
  rows_.clear();
  columns_.clear();
  headers_.clear();
  widths_.clear();
  TPwdBase* base = Database();
  if (!base) return;
  // The expired and found modes take their columns from the database's root folder.
  TPwdFolder* folder = expired_ || found_ ? base : Folder();
  if (!folder) return;
  std::vector<TPwdPassword*> records;
  if (found_) {
    for (const TGuid& id : foundRecords_)
      if (TPwdItem* item = base->FindItem(id); item && !item->IsFolder()) records.push_back(static_cast<TPwdPassword*>(item));
  } else {
    records = expired_ ? ExpiredRecords(*base, TodaySerial()) : FolderRecords(*folder);
  }
  rows_.reserve(records.size());
  for (const TPwdPassword* record : records) rows_.push_back(record->Guid);
  if (const TPwdFieldsList* structure = folder->EffectiveStructure()) {
    // Columns are taken until VisibleColumn returns nullptr, so the visible columns must be
    // numbered consecutively from 0.
    for (int i = 0; const TPwdField* field = structure->VisibleColumn(i); ++i) {
      columns_.push_back(field->Number);
      headers_.push_back(HeaderText(*field));
      widths_.push_back(field->ColumnWidth);
    }
  }
}

void TRecordListModel::SetCutRecords(const std::vector<TGuid>& records) {
  cut_ = {records.begin(), records.end()};
  // Only the foreground role is signalled, across the whole table. An empty table is skipped
  // because index(-1, -1) would be invalid.
  if (!rows_.empty() && !columns_.empty())
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

TPwdPassword* TRecordListModel::RecordAt(int row) const {
  if (row < 0 || row >= rowCount()) return nullptr;
  TPwdBase* base = Database();
  // Rows hold identifiers only, so a record deleted since the last fill gives nullptr here.
  TPwdItem* item = base ? base->FindItem(rows_[static_cast<std::size_t>(row)]) : nullptr;
  return item && !item->IsFolder() ? static_cast<TPwdPassword*>(item) : nullptr;
}

int TRecordListModel::RowOf(const TGuid& record) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i] == record) return static_cast<int>(i);
  return -1;
}

std::vector<int> TRecordListModel::RowsOf(const std::unordered_set<TGuid>& records) const {
  std::vector<int> rows;
  // The scan stops once it has as many rows as there are records. For example, with two records
  // wanted, it stops at the second match.
  for (std::size_t i = 0; i < rows_.size() && rows.size() < records.size(); ++i)
    if (records.contains(rows_[i])) rows.push_back(static_cast<int>(i));
  return rows;
}

std::int32_t TRecordListModel::FieldNumberOf(int column) const {
  return column >= 0 && column < columnCount() ? columns_[static_cast<std::size_t>(column)] : -1;
}

int TRecordListModel::ColumnOf(std::int32_t fieldNumber) const {
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i] == fieldNumber) return static_cast<int>(i);
  return -1;
}

std::vector<int> TRecordListModel::ColumnWidths() const { return widths_; }

int TRecordListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TRecordListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TRecordListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const TPwdPassword* record = RecordAt(index.row());
  if (!record) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
      const TPwdFieldsList* structure = record->EffectiveStructure();
      // The field is found by number in the record's own structure, so a record whose structure
      // lacks that field shows an empty cell.
      const TPwdField* field = structure ? structure->FieldByNumber(columns_[static_cast<std::size_t>(index.column())]) : nullptr;
      return field ? QString::fromStdString(RecordCellText(*record, *field)) : QString();
    }
    case Qt::DecorationRole:
      if (index.column() != 0) return {};
      // The icon comes from the record's own database, since custom icons belong to a database.
      return ItemImage(*record->GetBase(), RecordImageIndex(record->IconIndex));
    case Qt::ForegroundRole:
      if (!cut_.contains(record->Guid)) return {};
      return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    case kAttachmentRole:
      // This matches the role the delegate reads before it reserves space for the marker.
      return index.column() == 0 && RecordShowsAttachment(*record);
    default:
      return {};
  }
}

QVariant TRecordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= headers_.size()) return {};
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return headers_[section];
  return {};
}

Qt::ItemFlags TRecordListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace corvane
