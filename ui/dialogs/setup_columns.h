#pragma once
// The "Setup columns..." command's dialog part, for the main window: it edits
// a working copy of the record list's columns, taken with the header's
// current order and widths, and keeps the confirmed layout in the folder's
// structure. The window re-checks the database for changes on disk before,
// and afterwards rebuilds the list's columns and calls ApplyColumns.

#include <optional>

#include "app/columns/columns_list.h"

class QHeaderView;
class QWidget;

namespace corvane {

class TPwdBase;
class TPwdFieldsList;

// True when a layout was confirmed and kept (`windowColumns` then holds it);
// false when cancelled or when keeping failed, whose message was shown.
bool SetupColumns(QWidget* parent, TPwdBase& base, TPwdFieldsList& fields, TcvColumnsList& windowColumns,
                  const QHeaderView& header, const std::optional<TColumnFontMetrics>& metrics);

}  // namespace corvane
