/*
 * Shows the record list's columns as a checkable, reorderable list, plus a dialog for one column's
 * properties. TColumnsDialog works on its own copy, rows_, kept in step with the list widget row
 * for row. Check boxes write visibility back, Up and Down move a row and rebuild the list, and
 * Properties or Enter opens TColumnPropertiesDialog on one column. The rules live in the column
 * setup code: CheckColumnsVisible on OK of the list and ApplyColumnProperties on OK of a column.
 * Each reports a TError and keeps its dialog open. RunColumnsDialog copies the rows back to the
 * caller only after OK.
 */
#include "ui/dialogs/columns_dialog.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/columns/column_setup.h"
#include "app/columns/messages.h"
#include "app/front_end/message_box.h"
#include "platform/error.h"
#include "ui/front_end/modal_dialogs.h"
#include "ui/widgets/control_names.h"
#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/form_controls.h"

namespace corvane {

// Only the font's average character width is measured; the second member is left 0.
TColumnFontMetrics ColumnFontMetrics(const QFont& listFont) {
  return {QFontMetrics(listFont).averageCharWidth(), 0};
}

// The dialog edits its own copy, so `columns` is overwritten only after OK and stays as it was on
// Cancel.
bool RunColumnsDialog(TcvColumnsList& columns, bool mayEditCaptions,
                      const std::optional<TColumnFontMetrics>& metrics, QWidget* parent) {
  TColumnsDialog dialog(columns, mayEditCaptions, metrics, DialogParent(parent));
  if (RunModal(dialog) != QDialog::Accepted) return false;
  columns = dialog.Rows();
  return true;
}

TColumnsDialog::TColumnsDialog(const TcvColumnsList& columns, bool mayEditCaptions,
                               const std::optional<TColumnFontMetrics>& metrics, QWidget* parent)
    : QDialog(parent), rows_(columns), mayEditCaptions_(mayEditCaptions), metrics_(metrics) {
  setWindowTitle(Text(scolumnsdialog_caption));
  NameControl(*this, scolumnsdialog_caption);
  list_ = new QListWidget(this);
  NameControl(*list_, scolumnsdialog_list);
  // Filtering the list's own events lets eventFilter catch Enter before the list widget handles
  // it.
  list_->installEventFilter(this);
  up_ = MakeButton(scolumnsdialog_up, this);
  down_ = MakeButton(scolumnsdialog_down, this);
  properties_ = MakeButton(scolumnsdialog_properties, this);

  auto* side = new QVBoxLayout;
  side->addWidget(up_);
  side->addWidget(down_);
  side->addWidget(properties_);
  side->addStretch(1);
  auto* body = new QHBoxLayout;
  body->addWidget(list_, 1);
  body->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeLabel(scolumnsdialog_list, *list_, this));
  layout->addLayout(body);
  layout->addWidget(MakeOkCancelButtons(*this));

  connect(list_, &QListWidget::currentRowChanged, this, &TColumnsDialog::UpdateButtons);
  // List rows and rows_ share indexes, so the item's row addresses the same column. While Fill
  // builds the items, its signal blocker keeps this handler from running.
  connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    rows_[list_->row(item)].visible = item->checkState() == Qt::Checked;
  });
  connect(list_, &QListWidget::itemDoubleClicked, this, &TColumnsDialog::EditProperties);
  connect(up_, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { MoveSelected(+1); });
  connect(properties_, &QPushButton::clicked, this, &TColumnsDialog::EditProperties);
  // Selects the first row, or none (-1) when there are no columns, so the buttons start out
  // matching the list.
  Fill(rows_.Count() > 0 ? 0 : -1);
  list_->setFocus();
}

void TColumnsDialog::Fill(int selectedRow) {
  // Signals are blocked so that setting check states does not write back through itemChanged and
  // rebuilding emits no row changes. That is why UpdateButtons is called by hand at the end.
  const QSignalBlocker quiet(list_);
  list_->clear();
  for (int i = 0; i < rows_.Count(); ++i) {
    auto* item = new QListWidgetItem(Text(rows_[i].caption), list_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(rows_[i].visible ? Qt::Checked : Qt::Unchecked);
  }
  list_->setCurrentRow(selectedRow);
  UpdateButtons();
}

void TColumnsDialog::UpdateButtons() {
  // ColumnsDialogButtons decides from the current row (-1 for none) and the row count which
  // buttons may be used.
  const TColumnsDialogButtons enabled = ColumnsDialogButtons(list_->currentRow(), rows_.Count());
  up_->setEnabled(enabled.up);
  down_->setEnabled(enabled.down);
  properties_->setEnabled(enabled.properties);
}

// `by` is -1 for Up and +1 for Down. Example: with 3 rows and row 2 selected, Down gives target 3,
// which is out of range, so nothing happens. Up gives target 1: the column moves to row 1, and
// Fill rebuilds the list with that row selected.
void TColumnsDialog::MoveSelected(int by) {
  const int row = list_->currentRow();
  const int target = row + by;
  if (row < 0 || target < 0 || target >= rows_.Count()) return;
  rows_.Move(row, target);
  Fill(target);
}

// Works on a copy of the current column. Only on OK is the result written into rows_ and the
// item's caption refreshed in place, without rebuilding the list.
void TColumnsDialog::EditProperties() {
  const int row = list_->currentRow();
  if (row < 0) return;
  TColumnPropertiesDialog dialog(rows_[row], mayEditCaptions_, metrics_, this);
  if (RunModal(dialog) != QDialog::Accepted) return;
  rows_[row] = dialog.Column();
  list_->item(row)->setText(Text(rows_[row].caption));
}

void TColumnsDialog::accept() {
  try {
    // CheckColumnsVisible throws a TError when no row would stay visible. The message is shown,
    // focus returns to the list and the dialog stays open.
    CheckColumnsVisible(rows_);
  } catch (const TError& error) {
    ShowError(error);
    list_->setFocus();
    return;
  }
  QDialog::accept();
}

bool TColumnsDialog::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the list opens the selected column's properties.
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      EditProperties();
      // Returning true consumes the key, so it goes no further.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

TColumnPropertiesDialog::TColumnPropertiesDialog(const TcvColumn& column, bool mayEditCaption,
                                                 const std::optional<TColumnFontMetrics>& metrics, QWidget* parent)
    : QDialog(parent), column_(column), mayEditCaption_(mayEditCaption), metrics_(metrics) {
  setWindowTitle(Text(scolumnprops_caption));
  NameControl(*this, scolumnprops_caption);
  caption_ = new QLineEdit(Text(column.caption), this);
  NameControl(*caption_, scolumnprops_name);
  caption_->setReadOnly(!mayEditCaption);
  // The width box starts from ColumnWidthUnits, in the same unit the label beside it names:
  // characters when metrics are given, pixels otherwise.
  width_ = new QLineEdit(QString::number(ColumnWidthUnits(column, metrics)), this);
  NameControl(*width_, scolumnprops_width);
  const std::string_view unit = metrics ? scolumnprops_characters : scolumnprops_pixels;
  auto* unitLabel = new QLabel(Text(unit), this);
  unitLabel->setObjectName(QStringLiteral("unit"));
  // The unit also goes into the accessible description, because the unit label is not the box's
  // buddy label.
  width_->setAccessibleDescription(Text(unit));

  auto* widthRow = new QHBoxLayout;
  widthRow->addWidget(width_);
  widthRow->addWidget(unitLabel);
  widthRow->addStretch(1);
  auto* form = new QFormLayout;
  form->addRow(MakeLabel(scolumnprops_name, *caption_, this), caption_);
  form->addRow(MakeLabel(scolumnprops_width, *width_, this), widthRow);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(MakeOkCancelButtons(*this));
  // Roughly 8 characters fit in the width box, and the caption box gets room for at least 30.
  width_->setMaximumWidth(width_->fontMetrics().averageCharWidth() * 8);
  caption_->setMinimumWidth(caption_->fontMetrics().averageCharWidth() * 30);
  (mayEditCaption ? caption_ : width_)->setFocus();
}

// ApplyColumnProperties works on a copy, so a TError leaves column_ untouched and the dialog open.
// Only success replaces column_.
void TColumnPropertiesDialog::accept() {
  TcvColumn column = column_;
  try {
    ApplyColumnProperties(column, Utf8(caption_->text()), mayEditCaption_, Utf8(width_->text()), metrics_);
  } catch (const TError& error) {
    ShowError(error);
    // Focus goes to the caption whichever field failed.
    caption_->setFocus();
    return;
  }
  column_ = std::move(column);
  QDialog::accept();
}

}  // namespace corvane
