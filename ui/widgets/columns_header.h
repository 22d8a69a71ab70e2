#pragma once
// The record list's header and its columns (app/columns/columns_list.h): the
// model shows the visible columns of the list in list order, one section each;
// the person may then drag and resize sections. Use from the thread of the
// user interface only.
//
// After a resize or a drag (QHeaderView::sectionResized / sectionMoved), the
// window passes ReadHeaderColumns(header) to StoreHeaderLayout and, unless it
// answers Unchanged, rebuilds the model's columns from the list and calls
// ApplyColumns again (the list's order is then the sections' order).

#include <optional>
#include <vector>

#include "app/columns/columns_list.h"

class QHeaderView;

namespace corvane {

// The sections in their visual order: the section (= the index into the
// list's visible columns) and its width.
std::vector<THeaderColumn> ReadHeaderColumns(const QHeaderView& header);

// Gives the sections the list's widths, kept between the header's smallest
// section and the screen's width, and the list's order (every section back
// at its own place). The model must show columns.VisibleColumns() already.
void ApplyColumns(QHeaderView& header, const TcvColumnsList& columns,
                  const std::optional<TColumnFontMetrics>& metrics);

}  // namespace corvane
