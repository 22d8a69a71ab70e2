/*
 * Flips the direction when the same column is chosen again, otherwise starts the new column
 * ascending, then re-sorts the folder's items.
 */
#include "app/main_window/header_sort.h"

namespace corvane {

void SortFolderByField(TPwdFolder& folder, std::int32_t fieldNumber) {
  if (folder.ActiveSortColumn() == fieldNumber) {
    folder.SetSortDescending(!folder.ActiveSortDescending());
  } else {
    folder.SetSortColumn(fieldNumber);
    folder.SetSortDescending(false);
  }
  // A folder without an item list keeps only the new sort setting.
  if (folder.Items) folder.SortItems(*folder.Items);
}

}  // namespace corvane
