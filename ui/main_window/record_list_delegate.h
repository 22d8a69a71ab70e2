#pragma once
// Draws the record list's cells as usual and adds the attachment marker at
// the right edge of the first cell of a record with attached files.

#include <QStyledItemDelegate>

namespace corvane {

class TRecordListDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace corvane
