/*
 * Draws each record-list cell with the stock delegate; when the first cell's record has
 * attachments, it narrows the text area by one icon width plus two pixels and draws the attachment
 * icon, vertically centred, in the freed strip.
 */
#include "ui/main_window/record_list_delegate.h"

#include <QPainter>

#include "app/main_window/image_index.h"
#include "ui/models/record_list_model.h"
#include "ui/resources/image_list.h"

namespace corvane {

void TRecordListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool marker = index.column() == 0 && index.data(TRecordListModel::kAttachmentRole).toBool();
  QStyleOptionViewItem text = option;
  const int side = option.decorationSize.height();
  if (marker) text.rect.setRight(text.rect.right() - side - 2);
  QStyledItemDelegate::paint(painter, text, index);
  if (!marker) return;
  // The stock paint filled only the narrowed rect, so a selected row's freed strip is highlighted
  // here to keep its background unbroken.
  if (option.state & QStyle::State_Selected) painter->fillRect(QRect(text.rect.right() + 1, option.rect.top(), side + 2, option.rect.height()), option.palette.highlight());
  const QRect place(option.rect.right() - side, option.rect.top() + (option.rect.height() - side) / 2, side, side);
  SharedImage(kImageAttach).paint(painter, place);
}

}  // namespace corvane
