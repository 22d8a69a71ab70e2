/*
 * Chooses the splitter orientation, reads and writes both tree sizes in the settings store, and
 * keeps a stored size inside the room available.
 */
#include "app/main_window/splitter_layout.h"

#include <algorithm>

#include "app/settings/keys.h"
#include "app/settings/settings.h"

namespace corvane {

namespace {
// The least either pane keeps, in pixels, while there is room for it.
constexpr int kMinPaneSize = 40;
}  // namespace

TSplitterOrientation ChooseSplitterOrientation(int width, int height) {
  return height > width ? TSplitterOrientation::Stacked : TSplitterOrientation::SideBySide;
}

TSplitterSizes LoadSplitterSizes() {
  TSplitterSizes sizes{setting::SplitterW.defaultValue, setting::SplitterH.defaultValue};
  TSettingsAccess access(false);
  // A store that cannot be opened for reading leaves both defaults in place.
  if (!access) return sizes;
  sizes.width = ReadSetting(setting::SplitterW);
  sizes.height = ReadSetting(setting::SplitterH);
  access.Close();
  return sizes;
}

void SaveSplitterSizes(const TSplitterSizes& sizes) {
  TSettingsAccess access(true);
  if (!access) return;
  WriteSetting(setting::SplitterW, sizes.width);
  WriteSetting(setting::SplitterH, sizes.height);
  access.Close();
}

int ClampTreeSize(std::int32_t stored, int available) {
  // With too little room for both minimums the space is split evenly: 70 pixels gives 35, and a
  // negative width gives 0.
  if (available <= 2 * kMinPaneSize) return std::max(available / 2, 0);
  // The clamp works in 64 bits, so a huge stored value compares without overflow; stored 500 with
  // 300 available gives 260.
  return std::clamp<std::int64_t>(stored, kMinPaneSize, available - kMinPaneSize);
}

}  // namespace corvane
