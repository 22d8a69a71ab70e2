#pragma once
// "Custom images": the database's custom icons with "Add...", "Copy from >"
// and "Delete". On OK a changed list is kept through the write bracket and
// every item's icon renumbered (app/tree/custom_images.h).

#include <string>

#include "platform/guid.h"

class QWidget;

namespace corvane {

class TPwdBase;

// `itemId`: the folder or record whose icon picker opened the dialog; it must
// still exist when the change is kept. True when a changed list was saved.
bool EditCustomImages(QWidget* parent, TPwdBase& base, const TGuid& itemId);

// The stored form of the image file `path` (UTF-8): a 16 x 16 bitmap. A
// ".bmp" file that Qt reads is kept as it is; ".ico", ".png", ".svg" and
// other images Qt reads are drawn at 16 x 16 into a bitmap. Throws TError
// "Cannot load image '%s'." when the file is not an image.
std::string CustomImageBitmap(const std::string& path);

}  // namespace corvane
