#pragma once
// "Setup columns" and its "Column properties": which columns the record list
// shows, in which order, with which captions and widths. Thin views over the
// column setup rules (app/columns/column_setup.h).

#include <optional>

#include <QDialog>

#include "app/columns/columns_list.h"

class QFont;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvane {

// The metrics of the record list's font, for widths counted in characters.
TColumnFontMetrics ColumnFontMetrics(const QFont& listFont);

// Shows "Setup columns" for `columns` and takes the rows over into it on OK.
// `mayEditCaptions` lets "Column properties" rename; without `metrics` widths
// are in pixels. True when confirmed; `columns` is unchanged otherwise.
bool RunColumnsDialog(TcvColumnsList& columns, bool mayEditCaptions,
                      const std::optional<TColumnFontMetrics>& metrics, QWidget* parent);

class TColumnsDialog : public QDialog {
  Q_OBJECT
 public:
  TColumnsDialog(const TcvColumnsList& columns, bool mayEditCaptions,
                 const std::optional<TColumnFontMetrics>& metrics, QWidget* parent);

  // The rows as the person left them.
  const TcvColumnsList& Rows() const { return rows_; }

  // OK: at least one row must be checked; otherwise the message, and the
  // dialog stays.
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fill(int selectedRow);
  void UpdateButtons();
  void MoveSelected(int by);
  void EditProperties();

  TcvColumnsList rows_;
  bool mayEditCaptions_;
  std::optional<TColumnFontMetrics> metrics_;
  QListWidget* list_;
  QPushButton* up_;
  QPushButton* down_;
  QPushButton* properties_;
};

class TColumnPropertiesDialog : public QDialog {
  Q_OBJECT
 public:
  TColumnPropertiesDialog(const TcvColumn& column, bool mayEditCaption,
                          const std::optional<TColumnFontMetrics>& metrics, QWidget* parent);

  const TcvColumn& Column() const { return column_; }

  // OK: takes the caption and width over, or shows why not and stays.
  void accept() override;

 private:
  TcvColumn column_;
  bool mayEditCaption_;
  std::optional<TColumnFontMetrics> metrics_;
  QLineEdit* caption_;
  QLineEdit* width_;
};

}  // namespace corvane
