/*
 * Installs an edited custom icon list and renumbers items to match. KeepCustomImages maps old icon
 * positions to new ones by id and installs the list. It then changes only the items whose number
 * RemappedIcon alters, and saves with a backup.
 */
#include "app/tree/custom_images.h"

#include "app/session/write_bracket.h"
#include "engine/base.h"
#include "engine/icons.h"

namespace corvane {

namespace {

// Every item of the tree below `folder`, depth first.
template <class TVisit>
void ForEachItem(const TPwdFolder& folder, TVisit visit) {
  for (TPwdItem* item : folder.Items->Items()) {
    visit(*item);
    if (item->IsFolder()) ForEachItem(static_cast<const TPwdFolder&>(*item), visit);
  }
}

}  // namespace

std::int32_t RemappedIcon(std::int32_t icon, const std::vector<int>& newPosition) {
  if (icon < kBuiltinImageCount) return icon;
  const std::size_t old = static_cast<std::size_t>(icon - kBuiltinImageCount);
  // Example: icon 25 is old custom 2; with newPosition[2] = 0 it becomes 23, with -1 it falls back
  // to 0.
  if (old >= newPosition.size() || newPosition[old] < 0) return 0;
  return kBuiltinImageCount + newPosition[old];
}

void KeepCustomImages(TPwdBase& base, const TGuid& itemId, const TIconList& edited) {
  TWriteBracket bracket(base);
  bracket.Item(itemId);
  std::vector<int> newPosition;
  // Built before Assign, while base.Icons still holds the old ids.
  for (int k = 0; k < base.Icons.Count(); ++k) newPosition.push_back(edited.IndexOfId(base.Icons.Id(k)));
  base.Icons.Assign(edited);
  ForEachItem(base, [&](TPwdItem& item) {
    const std::int32_t icon = RemappedIcon(item.IconIndex, newPosition);
    if (icon == item.IconIndex) return;
    item.Edit();
    try {
      item.SetIcon(icon);
      item.Post();
    } catch (...) {
      item.Cancel();
      throw;
    }
  });
  base.SetModified(true);
  bracket.Save(/*makeBackup=*/true);
}

}  // namespace corvane
