/*
 * Shows every icon number from 0 to LastIconIndex(base) in a grid, with `current` preselected, and
 * returns the number clicked or activated. Customize opens EditCustomImages; when that saves, the
 * grid is refilled because the number of custom icons may have changed.
 */
#include "ui/dialogs/small/select_image_dialog.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/main_window/image_index.h"
#include "app/tree/item_icon.h"
#include "engine/base.h"
#include "ui/dialogs/small/custom_images_dialog.h"
#include "ui/front_end/modal_dialogs.h"
#include "ui/resources/image_list.h"

namespace corvane {

namespace {
constexpr std::string_view sselectimage_caption = "Select image";
}

std::optional<std::int32_t> SelectImage(QWidget* parent, TPwdBase& base, std::int32_t current, const TGuid& itemId) {
  QDialog dialog(DialogParent(parent));
  dialog.setObjectName("selectImage");
  dialog.setWindowTitle(QString::fromUtf8(sselectimage_caption.data(), sselectimage_caption.size()));
  auto* grid = new QListWidget(&dialog);
  grid->setObjectName("images");
  grid->setAccessibleName("Images");
  grid->setViewMode(QListView::IconMode);
  grid->setIconSize(QSize(16, 16));
  grid->setGridSize(QSize(28, 28));
  grid->setMovement(QListView::Static);
  grid->setResizeMode(QListView::Adjust);
  grid->setUniformItemSizes(true);
  const auto fill = [&] {
    grid->clear();
    const std::int32_t last = LastIconIndex(base);
    // The loop includes `last`. Each item stores its number under Qt::UserRole, which the handlers
    // below read instead of the row.
    for (std::int32_t icon = 0; icon <= last; ++icon) {
      auto* item = new QListWidgetItem(ItemImage(base, RecordImageIndex(icon)), QString(), grid);
      item->setData(Qt::UserRole, icon);
      item->setToolTip(QString::number(icon));
      item->setData(Qt::AccessibleTextRole, QString("Icon %1").arg(icon));
      // When `current` is outside 0..last, no item is preselected.
      if (icon == current) grid->setCurrentItem(item);
    }
  };
  fill();
  auto* customize = new QPushButton(QStringLiteral("Customize..."), &dialog);
  customize->setObjectName("customize");
  customize->setAccessibleName(QStringLiteral("Customize"));
  // Not auto-default, so Enter in the grid does not press Customize.
  customize->setAutoDefault(false);
  // Enabled only when HasRights(nullptr, "A") is true.
  customize->setEnabled(base.HasRights(nullptr, "A"));
  QObject::connect(customize, &QPushButton::clicked, &dialog, [&] {
    if (EditCustomImages(&dialog, base, itemId)) fill();
  });
  auto* layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(grid);
  layout->addWidget(customize, 0, Qt::AlignRight);
  // Eight icons a row, every row in sight.
  const int rows = (LastIconIndex(base) + 8) / 8;
  // The width is 8 cells of 28 pixels plus 40, that is 264. The size is set once and is not
  // recomputed after Customize.
  dialog.resize(8 * 28 + 40, rows * 28 + 40 + customize->sizeHint().height());
  std::optional<std::int32_t> chosen;
  // Activation covers Enter and double-click; the click handler below makes a single click enough.
  QObject::connect(grid, &QListWidget::itemActivated, &dialog, [&](QListWidgetItem* item) {
    chosen = item->data(Qt::UserRole).toInt();
    dialog.accept();
  });
  QObject::connect(grid, &QListWidget::itemClicked, &dialog, [&](QListWidgetItem* item) {
    chosen = item->data(Qt::UserRole).toInt();
    dialog.accept();
  });
  // The dialog is accepted only by the two handlers above, and each sets `chosen` first.
  if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
  return chosen;
}

}  // namespace corvane
