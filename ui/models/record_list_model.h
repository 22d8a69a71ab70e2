#pragma once
// The record list as a virtual table over the engine's records: one row per
// record of the shown folder (or per expired record of a database), one
// column per visible field in column order. Nothing is formatted ahead: data()
// reads one cell of one record when the view draws it, so a folder of a
// hundred thousand records shows at once.
//
// Rows keep record identifiers and the database is looked up in the
// known-database list at each read, so a record or database that is gone
// shows an empty cell, never freed memory. Show... and Refill() reset the
// model. Use from the thread of the user interface only.

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/base.h"

namespace corvane {

class TRecordListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // data() of the first column: true when the record carries the attachment marker.
  static constexpr int kAttachmentRole = Qt::UserRole + 1;

  explicit TRecordListModel(QObject* parent = nullptr);

  // The records of `folder` of `base`, with the folder's columns.
  void ShowFolder(TPwdBase& base, TPwdFolder& folder);
  // The expired records of `base`, with its root folder's columns.
  void ShowExpired(TPwdBase& base);
  // Records of `base` found by a search, in the order given, with its root
  // folder's columns; a record gone meanwhile is left out at the next fill.
  void ShowFound(TPwdBase& base, std::vector<TGuid> records);
  bool ShowsFound() const { return found_; }
  const std::vector<TGuid>& FoundRecords() const { return foundRecords_; }
  void Clear();
  // The same source again, after its records changed or were sorted.
  void Refill();

  // Records held by "Cut", drawn dimmed.
  void SetCutRecords(const std::vector<TGuid>& records);

  // The record of a row and the row of a record (-1 when not shown).
  TPwdPassword* RecordAt(int row) const;
  int RowOf(const TGuid& record) const;
  // The rows of `records`, in row order, in one pass.
  std::vector<int> RowsOf(const std::unordered_set<TGuid>& records) const;
  // The field number a column shows; -1 for none.
  std::int32_t FieldNumberOf(int column) const;
  int ColumnOf(std::int32_t fieldNumber) const;
  // The folder shown (nullptr for the expired records or nothing).
  TPwdFolder* Folder() const;
  TPwdBase* Database() const;
  // The column widths stored in the structure shown, in column order.
  std::vector<int> ColumnWidths() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  void Fill();

  const TPwdBase* base_ = nullptr;  // compared, never read, until found in the known list
  TGuid folderId_;
  bool expired_ = false;
  bool found_ = false;
  std::vector<TGuid> foundRecords_;
  std::vector<TGuid> rows_;
  std::vector<std::int32_t> columns_;
  QStringList headers_;
  std::vector<int> widths_;
  std::unordered_set<TGuid> cut_;
};

}  // namespace corvane
