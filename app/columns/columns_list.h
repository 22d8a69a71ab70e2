#pragma once
// The record list's columns: one per field of the shown folder's field
// structure, in column order, with caption, width and visibility. The layout
// lives in the structure itself (the fields' column attributes), so it
// travels with the database; TcvColumnsList is the working copy that the
// window shows, that the column setup edits and that header drags and
// resizes change, written back into the structure when kept.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class TPwdFieldsList;

// The list font's metrics, for widths counted in characters.
struct TColumnFontMetrics {
  int averageCharWidth = 0;
  int overhang = 0;
  // Pixels of one character; at least 1.
  int CharPixels() const { return averageCharWidth + overhang > 0 ? averageCharWidth + overhang : 1; }
};

struct TcvColumn {
  std::string caption;    // UTF-8: the field's name as shown in the header
  std::string fieldName;  // the field's name (database code page) when the column was made
  std::int32_t fieldNumber = 0;
  std::int32_t width = 0;       // pixels
  std::int32_t widthChars = 0;  // 0, or the width in average characters of the list's font
  bool visible = true;
  bool operator==(const TcvColumn&) const = default;
};

// One column as the record list's header shows it now.
struct THeaderColumn {
  int column = 0;  // index into the visible columns in list order (as applied)
  int width = 0;   // pixels
};

class TcvColumnsList {
 public:
  int Count() const { return static_cast<int>(columns_.size()); }
  const TcvColumn& operator[](int index) const { return columns_.at(static_cast<std::size_t>(index)); }
  TcvColumn& operator[](int index) { return columns_.at(static_cast<std::size_t>(index)); }
  bool operator==(const TcvColumnsList&) const = default;

  // Builds the columns of `fields` in column order. With `keep`, columns
  // whose field still exists keep their place and settings; fields without a
  // column get one right after the column of the field before them. Every
  // column takes its field's number. Field names are read in the code page.
  void Build(const TPwdFieldsList& fields, bool keep);

  // Index of the column, or -1.
  int FindByFieldName(std::string_view fieldName) const;
  int FindByFieldNumber(std::int32_t fieldNumber) const;

  // Moves the column at `from` to `to`; indexes out of range change nothing.
  void Move(int from, int to);

  // The visible columns' indexes in list order: the header's columns.
  std::vector<int> VisibleColumns() const;

  // The pixel width the header gives column `index`: its width in characters
  // times the characters' pixels when both are known, else its pixel width.
  int ShownWidth(int index, const std::optional<TColumnFontMetrics>& metrics) const;

  // Whether the header differs from this list: another order or another
  // width of a visible column.
  bool HeaderDiffers(const std::vector<THeaderColumn>& header,
                     const std::optional<TColumnFontMetrics>& metrics) const;

  // Takes over the header's order and widths. The visible columns are
  // rearranged in the header's order into the places visible columns held;
  // hidden ones keep their place. A column whose width the person changed no
  // longer counts in characters. A header that does not show exactly the
  // visible columns changes nothing.
  void ReadHeader(const std::vector<THeaderColumn>& header, const std::optional<TColumnFontMetrics>& metrics);

  // Writes the layout into `fields`: for the columns in order, the field of
  // each number gets the caption as name (logged when it changes), width,
  // width in characters, visibility and the running column position. Marks
  // the database modified. Columns whose field is gone are skipped. Throws
  // TError when a caption cannot be held in the code page (nothing written).
  void WriteTo(TPwdFieldsList& fields) const;

 private:
  std::vector<TcvColumn> columns_;
};

}  // namespace corvane
