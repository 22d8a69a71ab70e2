/*
 * Runs the columns dialog on a copy of the window's columns, refreshed with the header's order and
 * widths. Only a confirmed dialog reaches KeepColumnSetup. A TError from that call is shown, and
 * the function returns false.
 */
#include "ui/dialogs/setup_columns.h"

#include "app/columns/column_setup.h"
#include "app/front_end/message_box.h"
#include "platform/error.h"
#include "ui/dialogs/columns_dialog.h"
#include "ui/widgets/columns_header.h"

namespace corvane {

bool SetupColumns(QWidget* parent, TPwdBase& base, TPwdFieldsList& fields, TcvColumnsList& windowColumns,
                  const QHeaderView& header, const std::optional<TColumnFontMetrics>& metrics) {
  TcvColumnsList working = windowColumns;
  working.ReadHeader(ReadHeaderColumns(header), metrics);
  if (!RunColumnsDialog(working, /*mayEditCaptions=*/true, metrics, parent)) return false;
  try {
    KeepColumnSetup(base, fields, windowColumns, working);
  } catch (const TError& error) {
    ShowError(error);
    return false;
  }
  return true;
}

}  // namespace corvane
