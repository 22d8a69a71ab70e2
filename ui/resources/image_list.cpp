#include "ui/resources/image_list.h"

namespace corvane {

QIcon SharedImage(int) { return {}; }
QIcon ItemImage(const TPwdBase&, int) { return {}; }
QIcon PlaceholderImage() { return {}; }
QIcon ToolbarImage(const QString&) { return {}; }
QIcon ApplicationIcon() { return {}; }

}  // namespace corvane
