#include "ui/resources/image_list.h"

#include <QHash>
#include <QPixmap>

#include <array>

#include "app/main_window/image_index.h"
#include "engine/base.h"

// The artwork is compiled into this static library: its registration must be
// called, since nothing else would make the linker keep it.
static void RegisterArtwork() { Q_INIT_RESOURCE(artwork); }

namespace corvane {

static_assert(kFolderOpen == kImageFolderOpen && kBaseOpen == kImageBaseOpen && kTime == kImageTime &&
              kAttach16 == kImageAttach && kFirstRecordIcon == kImageFirstRecord &&
              kBuiltInImageCount == kImageFirstCustom);

namespace {

struct TImageSource {
  const char* artwork;  // our own file under :/images/
  const char* theme;    // the desktop theme's standard name, or nullptr
};

// The shared image list in its fixed order.
constexpr std::array<TImageSource, kBuiltInImageCount> kSharedImages = {{
    {"folder_closed", "folder"},
    {"folder_open", "folder-open"},
    {"base_closed", nullptr},
    {"base_open", nullptr},
    {"time", nullptr},
    {"attach", nullptr},
    {"disabled", nullptr},
    {"user", nullptr},
    {"users", nullptr},
    {"up", nullptr},
    {"down", nullptr},
    {"pass", nullptr},
    {"note", nullptr},
    {"keys", nullptr},
    {"credit", nullptr},
    {"disk", nullptr},
    {"mail", nullptr},
    {"briefcase", nullptr},
    {"media", nullptr},
    {"connect", nullptr},
    {"globe", nullptr},
    {"gear", nullptr},
    {"books", nullptr},
    {"user", nullptr},
    {"users", nullptr},
    {"connect2", nullptr},
    {"comp", nullptr},
    {"net", nullptr},
    {"server", nullptr},
    {"cab", nullptr},
    {"warn", nullptr},
    {"stop", nullptr},
    {"bin", nullptr},
}};

struct TToolbarSource {
  const char* name;
  TImageSource source;
};

constexpr std::array<TToolbarSource, 8> kToolbarImages = {{
    {"Save16", {"save", "document-save"}},
    {"NewFolder16", {"new_folder", "folder-new"}},
    {"NewPass16", {"new_pass", "document-new"}},
    {"EditPass16", {"edit_pass", "document-properties"}},
    {"Delete16", {"delete", "edit-delete"}},
    {"CopyPass16", {"copy_pass", "edit-copy"}},
    {"Search16", {"search", "edit-find"}},
    {"Refresh16", {"refresh", "view-refresh"}},
}};

// An SVG icon renders anew at each size and device pixel ratio, so it stays crisp.
QIcon Artwork(const char* name) {
  static const bool registered = (RegisterArtwork(), true);
  Q_UNUSED(registered);
  return QIcon(QStringLiteral(":/images/%1.svg").arg(QLatin1String(name)));
}

QIcon Load(const TImageSource& source) {
  const QIcon own = Artwork(source.artwork);
  return source.theme ? QIcon::fromTheme(QLatin1String(source.theme), own) : own;
}

// A custom icon drawn from its bitmap; the placeholder for a damaged one.
QIcon CustomIcon(const TIconList& icons, int index) {
  if (index < 0 || index >= icons.Count()) return PlaceholderImage();
  static QHash<QByteArray, QIcon> cache;  // by id and bitmap, so that a changed icon is read anew
  const std::string& bitmap = icons.PrimaryImage(index);
  const TGuid& id = icons.Id(index);
  QByteArray key(reinterpret_cast<const char*>(id.bytes.data()), static_cast<qsizetype>(id.bytes.size()));
  key += QByteArray::number(qHashBits(bitmap.data(), bitmap.size()));
  if (const auto found = cache.constFind(key); found != cache.constEnd()) return *found;
  QPixmap pixmap;
  const bool read = bitmap.size() < (1u << 24) &&
                    pixmap.loadFromData(reinterpret_cast<const uchar*>(bitmap.data()),
                                        static_cast<uint>(bitmap.size()), "BMP");
  const QIcon icon = read && !pixmap.isNull() ? QIcon(pixmap) : PlaceholderImage();
  cache.insert(key, icon);
  return icon;
}

}  // namespace

QIcon SharedImage(int index) {
  static std::array<QIcon, kBuiltInImageCount> loaded;
  if (index < 0 || index >= kBuiltInImageCount) return PlaceholderImage();
  QIcon& icon = loaded[static_cast<std::size_t>(index)];
  if (icon.isNull()) icon = Load(kSharedImages[static_cast<std::size_t>(index)]);
  return icon;
}

QIcon ItemImage(const TPwdBase& base, int sharedIndex) {
  if (sharedIndex < kBuiltInImageCount) return SharedImage(sharedIndex);
  return CustomIcon(base.Icons, sharedIndex - kBuiltInImageCount);
}

QIcon PlaceholderImage() {
  static const QIcon placeholder = Artwork("placeholder");
  return placeholder;
}

QIcon ToolbarImage(const QString& name) {
  for (const TToolbarSource& image : kToolbarImages)
    if (name == QLatin1String(image.name)) return Load(image.source);
  return PlaceholderImage();
}

QIcon ApplicationIcon() { return QIcon::fromTheme(QStringLiteral("org.corvane.Corvane"), Artwork("corvane")); }

}  // namespace corvane
