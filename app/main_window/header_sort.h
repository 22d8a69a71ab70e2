#pragma once
// Sorting the record list from its header.

#include <cstdint>

#include "engine/folder.h"

namespace corvane {

// A click on the header of the column that shows field `fieldNumber`: when it
// is the folder's active sort column the direction is reversed, otherwise it
// becomes the sort column, ascending (the folder decides whether its stored
// or the user's own setting changes). Then the folder's items are sorted
// again.
void SortFolderByField(TPwdFolder& folder, std::int32_t fieldNumber);

}  // namespace corvane
