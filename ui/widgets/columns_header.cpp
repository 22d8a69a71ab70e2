/*
 * Moves the record list's header between its sections and a column list. ReadHeaderColumns walks
 * the visual positions and reports each section with its width. ApplyColumns puts every section
 * back at its own place and sizes it from the list.
 */
#include "ui/widgets/columns_header.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>

namespace corvane {

namespace {

int ScreenWidth(const QWidget& widget) {
  const QScreen* screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
  // With no screen at all, 4096 pixels is the upper bound on a width.
  return screen ? screen->availableGeometry().width() : 4096;
}

}  // namespace

std::vector<THeaderColumn> ReadHeaderColumns(const QHeaderView& header) {
  std::vector<THeaderColumn> columns;
  for (int visual = 0; visual < header.count(); ++visual) {
    // If section 2 was dragged to the front, the first entry names section 2.
    const int section = header.logicalIndex(visual);
    columns.push_back({section, header.sectionSize(section)});
  }
  return columns;
}

void ApplyColumns(QHeaderView& header, const TcvColumnsList& columns,
                  const std::optional<TColumnFontMetrics>& metrics) {
  const std::vector<int> visible = columns.VisibleColumns();
  // Sections past the shorter of the two counts are left as they are.
  const int sections = std::min(header.count(), static_cast<int>(visible.size()));
  // Keeps the upper bound at least the minimum, as std::clamp requires.
  const int widest = std::max(header.minimumSectionSize(), ScreenWidth(header));
  // Blocks sectionMoved and sectionResized, so these changes do not make the window store the
  // layout and apply it again.
  const QSignalBlocker quiet(header);
  for (int section = 0; section < sections; ++section) {
    // Runs in ascending order, so after step k sections 0 to k stand at visual places 0 to k.
    header.moveSection(header.visualIndex(section), section);
    const int width = columns.ShownWidth(visible[static_cast<std::size_t>(section)], metrics);
    header.resizeSection(section, std::clamp(width, header.minimumSectionSize(), widest));
  }
}

}  // namespace corvane
