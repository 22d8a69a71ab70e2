#pragma once
// The icon of a file's type as the desktop shows it: the type from the
// desktop's MIME database (by the file's name; the file need not exist), its
// icon from the icon theme, else the type's generic icon, else a plain file.
// Kept per extension (FileTypeKey) for the life of the process; names without
// an extension are looked up each time, since their types differ. Use from
// the thread of the user interface only.

#include <QIcon>
#include <QString>

namespace corvane {

QIcon FileTypeIcon(const QString& fileName);

}  // namespace corvane
