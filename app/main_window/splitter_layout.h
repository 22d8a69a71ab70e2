#pragma once
// The splitter between the tree and the record list: side by side on a wide
// window (the tree's width is kept) and stacked on a tall one, the handheld
// layout (the tree's height is kept). Both sizes live in the settings store,
// "MainWindow"/"SplitterW" and "SplitterH".

#include <cstdint>

namespace corvane {

enum class TSplitterOrientation { SideBySide, Stacked };

// Side by side unless the window is taller than it is wide.
TSplitterOrientation ChooseSplitterOrientation(int width, int height);

struct TSplitterSizes {
  std::int32_t width = 120;   // the tree's width, side by side
  std::int32_t height = 140;  // the tree's height, stacked
};

// The stored sizes; missing values (or a store that cannot be read) give the
// defaults.
TSplitterSizes LoadSplitterSizes();

// Writes both sizes; skipped without a message when the store cannot be
// written.
void SaveSplitterSizes(const TSplitterSizes& sizes);

// The tree's size along the splitter when `available` pixels are there for the
// tree and the list together: `stored` kept between a small minimum and what
// leaves the list its own minimum, so that negative or huge stored values
// (a damaged store) still show both panes.
int ClampTreeSize(std::int32_t stored, int available);

}  // namespace corvane
