/*
 * Looks up the icon for a file name's type and caches it by the key that FileTypeKey gives.
 */
#include "ui/widgets/file_type_icon.h"

#include <QApplication>
#include <QHash>
#include <QMimeDatabase>
#include <QStyle>

#include "app/system/file_type.h"

namespace corvane {

namespace {

QIcon LookUp(const QString& fileName) {
  // Matches by name alone, so the file is never opened.
  const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
  const QIcon plainFile = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
  return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), plainFile));
}

}  // namespace

QIcon FileTypeIcon(const QString& fileName) {
  // Shared by every call and never cleared.
  static QHash<QString, QIcon> byExtension;
  const QByteArray name = fileName.toUtf8();
  const QString key = QString::fromStdString(FileTypeKey(std::string_view(name.constData(), name.size())));
  // An empty key skips the cache, so each name without an extension is looked up by its own name.
  if (key.isEmpty()) return LookUp(fileName);
  auto known = byExtension.constFind(key);
  // The first name with a given key decides the icon for every later name with that key.
  if (known == byExtension.constEnd()) known = byExtension.insert(key, LookUp(fileName));
  return *known;
}

}  // namespace corvane
