#pragma once
// "Select image": the built-in icons and the database's custom icons in a
// grid, to choose the icon of a folder or record. A click chooses; Escape
// closes without a choice. "Customize..." (administrators only) opens the
// custom images of the database for the item `itemId`.

#include <cstdint>
#include <optional>

#include "platform/guid.h"

class QWidget;

namespace corvane {

class TPwdBase;

// The chosen icon number (0 to 22 built-in, 23 on custom), or nullopt.
// `current` is selected when the grid opens.
std::optional<std::int32_t> SelectImage(QWidget* parent, TPwdBase& base, std::int32_t current, const TGuid& itemId);

}  // namespace corvane
