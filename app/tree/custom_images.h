#pragma once
// Keeping the edited custom icons of a database: the icon list replaced and
// every folder and record that shows a custom icon renumbered, so that it
// keeps its picture, or falls back to the default image when its icon was
// deleted.

#include <cstdint>
#include <vector>

#include "platform/guid.h"

namespace corvane {

class TIconList;
class TPwdBase;

// The icon number an item shows after the custom icons changed: 0 to 22
// (the default and built-in images) stay; 23 + k names old custom icon k,
// which becomes 23 + `newPosition`[k], or 0 when that is -1 (deleted) or k is
// past the old list.
std::int32_t RemappedIcon(std::int32_t icon, const std::vector<int>& newPosition);

// Makes `edited` the custom icons of `base` through the write bracket
// (another writer's save taken in first; the item `itemId` whose dialog
// edited the icons must still exist, else "Item was deleted by other user.")
// and renumbers every folder and record by the icons' identifiers, then
// saves. Throws TError with nothing changed when the bracket cannot be taken.
void KeepCustomImages(TPwdBase& base, const TGuid& itemId, const TIconList& edited);

}  // namespace corvane
