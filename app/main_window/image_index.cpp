/*
 * Converts stored icon numbers into positions in the shared image list.
 */
#include "app/main_window/image_index.h"

#include "engine/item.h"

namespace corvane {

namespace {

int ItemImageIndex(std::int32_t icon) {
  // Example: icon 25 gives 33 + (25 - 23) = 35; icon 1 gives 11 + 1 - 1 = 11, the first record
  // image.
  if (icon >= kBuiltinImages) return kImageFirstCustom + (icon - kBuiltinImages);
  return kImageFirstRecord + icon - 1;
}

}  // namespace

int FolderImageIndex(std::int32_t icon) { return icon <= 0 ? kImageFolderOpen : ItemImageIndex(icon); }

int RecordImageIndex(std::int32_t icon) { return ItemImageIndex(icon <= 0 ? 1 : icon); }

}  // namespace corvane
