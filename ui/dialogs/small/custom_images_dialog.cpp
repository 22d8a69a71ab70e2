/*
 * Converts image files into stored 16 × 16 bitmaps and runs a modal editor over a working copy of
 * a database's custom icon list. The Add, Copy from and Delete actions change only that copy, and
 * each one rebuilds the grid from it afterwards. Add converts the chosen file through
 * CustomImageBitmap. When the dialog is accepted and something changed, the copy goes to
 * KeepCustomImages inside KeepChange; otherwise it is dropped and base.Icons stays as it was.
 */
#include "ui/dialogs/keep_change.h"
#include "ui/dialogs/small/custom_images_dialog.h"

#include <QBuffer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/front_end/front_end.h"
#include "app/front_end/message_box.h"
#include "app/locations/known_databases.h"
#include "app/tree/custom_images.h"
#include "engine/base.h"
#include "engine/icons.h"
#include "engine/messages.h"
#include "platform/error.h"
#include "ui/front_end/modal_dialogs.h"
#include "ui/resources/image_list.h"
#include "ui/widgets/control_names.h"
#include "ui/widgets/dialog_buttons.h"

namespace corvane {

namespace {

constexpr std::string_view scustomimages_caption = "Custom images";
constexpr std::string_view scustomimages_add = "Add...";
constexpr std::string_view scustomimages_copy = "Copy from >";
constexpr std::string_view scustomimages_delete = "Delete";
constexpr std::string_view scustomimages_open = "Open image";
constexpr std::string_view scustomimages_nodbs = "No open DBs with custom images";
constexpr std::string_view serr_cannotloadimage = "Cannot load image '%s'.";
// 4 << 20 is 4,194,304 bytes; a larger file is refused before any of it is read.
constexpr qint64 kLargestImageFile = 4 << 20;

// Decodes the entry's primary image as BMP data. If Qt cannot decode it, the placeholder takes its
// cell, so row i of the grid still stands for icon i.
QIcon IconOf(const TIconList& icons, int index) {
  const std::string& bitmap = icons.PrimaryImage(index);
  QPixmap pixmap;
  if (pixmap.loadFromData(reinterpret_cast<const uchar*>(bitmap.data()), static_cast<uint>(bitmap.size()), "BMP"))
    return QIcon(pixmap);
  return PlaceholderImage();
}

}  // namespace

std::string CustomImageBitmap(const std::string& path) {
  const QString file = QString::fromStdString(path);
  const auto refuse = [&] { return TError(FormatMessage(serr_cannotloadimage, path)); };
  QFile input(file);
  // A file that cannot be opened, or is too large, gets the same error text as one that does not
  // decode.
  if (!input.open(QIODevice::ReadOnly) || input.size() > kLargestImageFile) throw refuse();
  const QByteArray bytes = input.readAll();
  // The extension test ignores case, so "Logo.BMP" takes this branch. Such bytes are kept
  // unchanged once they decode, whatever their pixel size.
  if (file.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive)) {
    QImage image;
    if (!image.loadFromData(bytes, "BMP")) throw refuse();
    return bytes.toStdString();
  }
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
  // Asks the reader to deliver the image already at 16 × 16, so scalable formats are rendered at
  // that size.
  reader.setScaledSize(QSize(16, 16));
  QImage drawn = reader.read();
  // When the reader gets nothing from the bytes, QIcon loads the file by its path instead.
  if (drawn.isNull()) {
    // An icon file holds several sizes; QIcon picks the one closest to 16.
    const QPixmap pixmap = QIcon(file).pixmap(16, 16);
    if (pixmap.isNull()) throw refuse();
    drawn = pixmap.toImage();
  }
  // Bitmaps keep no transparency: the icon is drawn on the window colour.
  QImage flat(16, 16, QImage::Format_RGB32);
  flat.fill(Qt::white);
  // Drawing into the 16 × 16 rectangle scales any other size to fit, and transparent pixels blend
  // onto the white fill.
  QPainter(&flat).drawImage(QRect(0, 0, 16, 16), drawn);
  QByteArray out;
  QBuffer target(&out);
  target.open(QIODevice::WriteOnly);
  if (!flat.save(&target, "BMP")) throw refuse();
  return out.toStdString();
}

bool EditCustomImages(QWidget* parent, TPwdBase& base, const TGuid& itemId) {
  TIconList edited;
  // The working copy; base.Icons is left alone until KeepChange runs.
  edited.Assign(base.Icons);
  // Set by any action that altered the copy; OK without a change returns false and writes nothing.
  bool changed = false;

  QDialog dialog(DialogParent(parent));
  dialog.setObjectName("customImages");
  dialog.setWindowTitle(Text(scustomimages_caption));
  auto* list = new QListWidget(&dialog);
  list->setObjectName("images");
  list->setAccessibleName(Text(scustomimages_caption));
  list->setViewMode(QListView::IconMode);
  list->setIconSize(QSize(16, 16));
  list->setGridSize(QSize(28, 28));
  list->setMovement(QListView::Static);
  list->setResizeMode(QListView::Adjust);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Rebuilds every item from `edited`, so a row number is always the icon's index, which Delete
  // relies on. Accessible names count from 1: row 0 is "Custom icon 1".
  const auto fill = [&] {
    list->clear();
    for (int i = 0; i < edited.Count(); ++i) {
      auto* item = new QListWidgetItem(IconOf(edited, i), QString(), list);
      item->setData(Qt::AccessibleTextRole, QString("Custom icon %1").arg(i + 1));
    }
  };
  fill();
  auto* add = new QPushButton(Text(scustomimages_add), &dialog);
  NameControl(*add, scustomimages_add);
  auto* copy = new QPushButton(Text(scustomimages_copy), &dialog);
  NameControl(*copy, scustomimages_copy);
  auto* remove = new QPushButton(Text(scustomimages_delete), &dialog);
  NameControl(*remove, scustomimages_delete);
  auto* menu = new QMenu(copy);
  copy->setMenu(menu);
  // The menu is rebuilt each time it opens, so databases opened or closed since the last time are
  // reflected.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [&] {
    menu->clear();
    for (TKnownDatabase& known : KnownDatabases()) {
      TPwdBase* other = known.base.get();
      // Skips entries without a database, the database being edited, closed databases and those
      // with no custom icons.
      if (!other || other == &base || !IsDatabaseOpen(*other) || other->Icons.Count() == 0) continue;
      // The action offers every icon of `other` to CopyIcon; `changed` is set only for calls that
      // return a non-negative index.
      menu->addAction(Text(DisplayName(*other)), [&, other] {
        for (int i = 0; i < other->Icons.Count(); ++i)
          if (edited.CopyIcon(other->Icons, i) >= 0) changed = true;
        fill();
      });
    }
    if (menu->isEmpty()) menu->addAction(Text(scustomimages_nodbs))->setEnabled(false);
  });
  QObject::connect(add, &QPushButton::clicked, &dialog, [&] {
    TFileChoice choice;
    choice.title = std::string(scustomimages_open);
    choice.filters = {{"Icons (*.ico)", "*.ico"}, {"Bitmaps (*.bmp)", "*.bmp"}, {"Images (*.png, *.svg)", "*.png;*.svg"}};
    const auto path = FrontEnd().ChooseFileToOpen(choice);
    // A cancelled chooser leaves everything as it was.
    if (!path) return;
    try {
      edited.AddIcon(CustomImageBitmap(*path), {});
      changed = true;
      fill();
    } catch (const std::exception& error) {
      ShowError(error);
    }
  });
  QObject::connect(remove, &QPushButton::clicked, &dialog, [&] {
    std::vector<int> rows;
    for (QListWidgetItem* item : list->selectedItems()) rows.push_back(list->row(item));
    // Rows are deleted from highest to lowest so that each deletion leaves the remaining rows in
    // place. With rows 1 and 3 selected, 3 goes first; deleting 1 first would shift old 3 down to
    // 2.
    std::sort(rows.rbegin(), rows.rend());
    for (int row : rows) edited.DeleteIcon(row);
    if (!rows.empty()) changed = true;
    fill();
  });
  QObject::connect(list, &QListWidget::itemSelectionChanged, remove, [&] { remove->setEnabled(!list->selectedItems().isEmpty()); });
  // Starts disabled because nothing is selected yet; the handler above keeps it matching the
  // selection after that.
  remove->setEnabled(false);

  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {add, copy, remove}) buttons->addWidget(button);
  buttons->addStretch(1);
  auto* row = new QHBoxLayout;
  row->addWidget(list, 1);
  row->addLayout(buttons);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(row);
  layout->addWidget(MakeOkCancelButtons(dialog));
  dialog.resize(380, 260);
  // Cancel, or OK with no change, returns false without touching the database.
  if (RunModal(dialog) != QDialog::Accepted || !changed) return false;
  return KeepChange(base, [&] { KeepCustomImages(base, itemId, edited); });
}

}  // namespace corvane
