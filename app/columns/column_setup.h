#pragma once
// The rules of column setup: the "Setup columns" dialog's buttons and OK
// check, the "Column properties" width rules, keeping what the dialog
// changed, and keeping what the person changed directly in the header.

#include <optional>
#include <string_view>
#include <vector>

#include "app/columns/columns_list.h"

namespace corvane {

class TPwdBase;
class TPwdFieldsList;

// The most characters (or, without font metrics, pixels) a column may be
// given in "Column properties".
inline constexpr int kMaxColumnWidthUnits = 2000;

// Which of "Up", "Down" and "Properties..." are enabled for the selected row
// (-1: none) of `rowCount` rows.
struct TColumnsDialogButtons {
  bool up = false;
  bool down = false;
  bool properties = false;
};
TColumnsDialogButtons ColumnsDialogButtons(int selectedRow, int rowCount);

// The OK check of "Setup columns": throws TError "At least one column must
// be visible." when no column is.
void CheckColumnsVisible(const TcvColumnsList& columns);

// The width "Column properties" shows: the width in characters when set;
// else, with metrics, pixels / character pixels + 1; else the pixels.
int ColumnWidthUnits(const TcvColumn& column, const std::optional<TColumnFontMetrics>& metrics);

// Takes over "Column properties" on OK. The caption (UTF-8, trimmed) is taken
// when it may be edited; an empty one throws TError "The caption cannot be
// empty.", and one the database's code page cannot hold the conversion's
// error, with the column unchanged. The width text is a number n (text
// that is not one counts as 1; n is kept within 1 to kMaxColumnWidthUnits);
// when it differs from the shown width, the width becomes n characters
// (n x character pixels with metrics, else n pixels).
void ApplyColumnProperties(TcvColumn& column, std::string_view caption, bool mayEditCaption,
                           std::string_view widthText, const std::optional<TColumnFontMetrics>& metrics);

// Keeps the layout "Setup columns" confirmed: written into the shown folder's
// structure `fields` of `base` through the write bracket (what another writer
// saved is taken in first and the structure found again by its folder), and
// the window's columns rebuilt from it. After a take-in `fields` may be stale:
// the caller shows the database anew. Throws TError (the window's columns
// unchanged) when the layout cannot be written or saved, "Folder was deleted
// by other user." when the structure's folder is gone.
void KeepColumnSetup(TPwdBase& base, TPwdFieldsList& fields, TcvColumnsList& windowColumns,
                     const TcvColumnsList& confirmed);

// What became of a header change.
enum class THeaderStore {
  Unchanged,       // nothing to keep (no difference, or the database cannot be changed)
  MarkedModified,  // kept in the structure; written with the next save
  Saved,           // kept and saved at once (a database others write too): rescan the window
  Undone,          // could not be kept: show the window's columns again
};

// After the person resized or dragged a column in the header: `header` is
// the header in its visual order. For an open database that is not read
// only, a difference from `windowColumns` is taken into them and the
// structure `fields`; a database others write too is saved at once without
// a backup copy.
THeaderStore StoreHeaderLayout(TPwdBase& base, TPwdFieldsList& fields, TcvColumnsList& windowColumns,
                               const std::vector<THeaderColumn>& header,
                               const std::optional<TColumnFontMetrics>& metrics);

}  // namespace corvane
