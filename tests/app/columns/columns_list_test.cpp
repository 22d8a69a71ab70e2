// The record list's columns: built from a field structure (and rebuilt keeping
// what still exists), moved, read back from the header with hidden columns
// keeping their place, and written into the structure; the setup dialog's
// rules and "Column properties" widths.

#include <gtest/gtest.h>

#include "app/columns/column_setup.h"
#include "app/columns/columns_list.h"
#include "engine/fields.h"
#include "platform/error.h"
#include "tests/support/error_of.h"

namespace corvane {
namespace {

// In these tests 10 characters correspond to 50 pixels, as the header and properties cases below
// rely on.
constexpr TColumnFontMetrics kMetrics{5, 0};

// A free structure with the fields named, in this column order.
class ColumnsList : public ::testing::Test {
 protected:
  // The fields are added in order, so after RebuildColumnMaps the columns are Title, User,
  // Password and URL at positions 0 to 3, which every test below starts from.
  ColumnsList() {
    for (const char* name : {"Title", "User", "Password", "URL"}) fields.AddField(name, kFieldString, kKindRegular);
    fields.RebuildColumnMaps();
  }

  // Reads the captions in list order, so one comparison checks both order and naming.
  std::vector<std::string> Captions(const TcvColumnsList& list) const {
    std::vector<std::string> captions;
    for (int i = 0; i < list.Count(); ++i) captions.push_back(list[i].caption);
    return captions;
  }

  TPwdFieldsList fields{nullptr};
};

// Giving URL position 0 moves it to the front, and the rest shift down: URL, Title, User,
// Password. Title's width and extra become width and widthChars. The hidden User keeps its place
// in the list, but VisibleColumns skips it, giving 0, 1, 3.
TEST_F(ColumnsList, BuiltInColumnOrderWithTheFieldsSettings) {
  fields.FieldByName("URL")->SetColumnPosition(0);
  fields.FieldByName("User")->SetColumnVisible(false);
  fields.FieldByName("Title")->SetColumnWidth(120);
  fields.FieldByName("Title")->SetColumnExtra(12);
  TcvColumnsList list;
  list.Build(fields, /*keep=*/false);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"URL", "Title", "User", "Password"}));
  EXPECT_EQ(list[1].width, 120);
  EXPECT_EQ(list[1].widthChars, 12);
  EXPECT_FALSE(list[2].visible);
  EXPECT_EQ(list[0].fieldNumber, fields.FieldByName("URL")->Number);
  EXPECT_EQ(list.VisibleColumns(), (std::vector<int>{0, 1, 3}));
}

// With keep the list's own order and edited widths survive a rebuild. Tracing it: URL, Title,
// User, Password loses User, leaving URL, Title, Password. Notes, at column position 1 in the
// structure, is placed after Title, its predecessor there, not at list index 1.
TEST_F(ColumnsList, ARebuildKeepsColumnsDropsDeletedFieldsAndPlacesNewOnesAfterTheirPredecessor) {
  TcvColumnsList list;
  list.Build(fields, false);
  list.Move(3, 0);           // URL first, as the person arranged it
  list[1].width = 333;       // Title, changed in the working copy
  fields.DeleteField(fields.FieldByName("User")->Index);
  TPwdField* notes = fields.AddField("Notes", kFieldString, kKindMultiline);
  notes->SetColumnPosition(1);  // after Title in the structure's column order
  list.Build(fields, /*keep=*/true);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"URL", "Title", "Notes", "Password"}));
  EXPECT_EQ(list[1].width, 333);
  EXPECT_EQ(list.FindByFieldName("User"), -1);
  EXPECT_EQ(list.FindByFieldNumber(notes->Number), 2);
}

// Targets -1 and 4 lie outside 0..3 and are ignored. Move(0, 2) takes Title out and reinserts it
// at index 2, and Move(2, 0) undoes it.
TEST_F(ColumnsList, MovingPastTheEndsDoesNothing) {
  TcvColumnsList list;
  list.Build(fields, false);
  const TcvColumnsList before = list;
  list.Move(0, -1);
  list.Move(3, 4);
  EXPECT_EQ(list, before);
  list.Move(0, 2);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"User", "Password", "Title", "URL"}));
  list.Move(2, 0);
  EXPECT_EQ(list, before);
}

// Header entries index the visible columns only: 0 is Title, 1 is Password, 2 is URL. Reading them
// back, the hidden User keeps list slot 1, and slots 0, 2 and 3 take the header's order: URL,
// Title, Password.
TEST_F(ColumnsList, TheHeaderIsReadBackWithHiddenColumnsKeepingTheirPlace) {
  TcvColumnsList list;
  list.Build(fields, false);
  list[1].visible = false;  // User hidden: the header shows Title, Password, URL
  list[0].widthChars = 10;  // Title: 10 characters, 50 pixels shown
  list[2].width = 80;
  list[3].width = 90;
  const std::vector<THeaderColumn> same = {{0, 50}, {1, 80}, {2, 90}};
  // Title's 50 pixels equal its 10 characters, so the matching header differs in nothing.
  EXPECT_FALSE(list.HeaderDiffers(same, kMetrics));
  // URL dragged to the front; Password made wider.
  const std::vector<THeaderColumn> header = {{2, 90}, {0, 50}, {1, 100}};
  EXPECT_TRUE(list.HeaderDiffers(header, kMetrics));
  list.ReadHeader(header, kMetrics);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"URL", "User", "Title", "Password"}));
  EXPECT_FALSE(list[1].visible);
  EXPECT_EQ(list[2].widthChars, 10) << "an unchanged width keeps counting in characters";
  EXPECT_EQ(list[3].width, 100);
  EXPECT_EQ(list[3].widthChars, 0);
}

// The cases are an empty header, too few entries for four visible columns, a repeated index and an
// index out of range (9). Each is rejected as a whole, with or without metrics.
TEST_F(ColumnsList, AHeaderThatDoesNotShowTheVisibleColumnsChangesNothing) {
  TcvColumnsList list;
  list.Build(fields, false);
  const TcvColumnsList before = list;
  for (const std::vector<THeaderColumn>& header : std::vector<std::vector<THeaderColumn>>{
           {}, {{0, 10}, {1, 10}, {2, 10}}, {{0, 10}, {0, 10}, {1, 10}, {2, 10}}, {{0, 1}, {1, 1}, {2, 1}, {9, 1}}}) {
    EXPECT_FALSE(list.HeaderDiffers(header, std::nullopt));
    list.ReadHeader(header, std::nullopt);
    EXPECT_EQ(list, before);
  }
}

// After Move(3, 0) the order is URL, Title, User, Password. WriteTo gives each field its list
// index as column position, and the caption becomes the field's name. Width goes to ColumnWidth,
// widthChars to ColumnExtra.
TEST_F(ColumnsList, WritingSetsNamesWidthsVisibilityAndTheRunningPositions) {
  TcvColumnsList list;
  list.Build(fields, false);
  list.Move(3, 0);
  list[0].caption = "Web address";
  list[1].width = 150;
  list[1].widthChars = 30;
  list[2].visible = false;
  list.WriteTo(fields);
  EXPECT_EQ(fields.FieldByColumn(0)->Name, "Web address");
  EXPECT_EQ(fields.FieldByColumn(1)->Name, "Title");
  EXPECT_EQ(fields.FieldByColumn(1)->ColumnWidth, 150);
  EXPECT_EQ(fields.FieldByColumn(1)->ColumnExtra, 30);
  EXPECT_FALSE(fields.FieldByColumn(2)->ColumnVisible);
  EXPECT_EQ(fields.FieldByColumn(3)->Name, "Password");
}

// The caption check comes before any field is written, so User's changed width never reaches the
// structure.
TEST_F(ColumnsList, ACaptionTheCodePageCannotHoldWritesNothing) {
  TcvColumnsList list;
  list.Build(fields, false);
  list[1].width = 999;
  list[0].caption = "\xe6\x97\xa5\xe6\x9c\xac";  // not in windows-1252
  EXPECT_THROW(list.WriteTo(fields), TError);
  EXPECT_NE(fields.FieldByName("User")->ColumnWidth, 999);
}

// Up needs a row above, down needs a row below, and properties needs any row in range. Rows -1 and
// count enable nothing, and a single row only allows properties.
TEST(ColumnSetup, ButtonsAreEnabledWhereAMoveIsPossible) {
  struct TCase {
    int row, count;
    TColumnsDialogButtons expected;
  };
  for (const TCase& c : {TCase{-1, 3, {false, false, false}}, TCase{0, 3, {false, true, true}},
                         TCase{1, 3, {true, true, true}}, TCase{2, 3, {true, false, true}},
                         TCase{0, 1, {false, false, true}}, TCase{3, 3, {false, false, false}}}) {
    const TColumnsDialogButtons buttons = ColumnsDialogButtons(c.row, c.count);
    EXPECT_EQ(buttons.up, c.expected.up) << c.row << "/" << c.count;
    EXPECT_EQ(buttons.down, c.expected.down) << c.row << "/" << c.count;
    EXPECT_EQ(buttons.properties, c.expected.properties) << c.row << "/" << c.count;
  }
}

// The check fails only while every column is hidden, and one visible column is enough.
TEST(ColumnSetup, OkNeedsAVisibleColumn) {
  TPwdFieldsList fields(nullptr);
  fields.AddField("Title", kFieldString, kKindRegular)->SetColumnVisible(false);
  fields.AddField("User", kFieldString, kKindRegular)->SetColumnVisible(false);
  TcvColumnsList list;
  list.Build(fields, false);
  EXPECT_EQ(test::ErrorOf([&] { CheckColumnsVisible(list); }), "At least one column must be visible.");
  list[1].visible = true;
  EXPECT_NO_THROW(CheckColumnsVisible(list));
}

// With metrics the dialog shows characters: 70 pixels show as 15, and typing 10 stores 50 pixels
// with widthChars 10. Without metrics the typed number goes into both fields. Retyping the shown
// number keeps the exact pixels. Text that is not a number and zero both count as 1, and large
// numbers are capped at 2000.
TEST(ColumnSetup, ColumnPropertiesWidths) {
  struct TCase {
    const char* what;
    TcvColumn column;
    bool metrics;
    int shown;
    const char* typed;
    int width, widthChars;
  };
  const TCase cases[] = {
      {"characters with metrics", {"T", "T", 0, 70, 0, true}, true, 15, "10", 50, 10},
      {"pixels without metrics", {"T", "T", 0, 70, 0, true}, false, 70, "90", 90, 90},
      {"characters kept when set", {"T", "T", 0, 50, 10, true}, true, 10, "10", 50, 10},
      {"an unchanged number keeps the pixels", {"T", "T", 0, 73, 0, true}, true, 15, "15", 73, 0},
      {"not a number counts as 1", {"T", "T", 0, 70, 0, true}, true, 15, "wide", 5, 1},
      {"zero is 1", {"T", "T", 0, 70, 0, true}, false, 70, "0", 1, 1},
      {"absurd widths are bounded", {"T", "T", 0, 70, 0, true}, false, 70, "99999999", 2000, 2000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<TColumnFontMetrics> metrics = c.metrics ? std::optional(kMetrics) : std::nullopt;
    TcvColumn column = c.column;
    EXPECT_EQ(ColumnWidthUnits(column, metrics), c.shown);
    // With mayEditCaption false the typed caption is ignored, so the caption stays "T".
    ApplyColumnProperties(column, "ignored", /*mayEditCaption=*/false, c.typed, metrics);
    EXPECT_EQ(column.caption, "T");
    EXPECT_EQ(column.width, c.width);
    EXPECT_EQ(column.widthChars, c.widthChars);
  }
}

// Spaces and tabs are trimmed. Both failing calls leave caption and width as they were: the typed
// width 5 is not applied when the caption fails.
TEST(ColumnSetup, ACaptionIsTrimmedAndMayNotBeEmpty) {
  TcvColumn column{"Title", "Title", 0, 70, 0, true};
  ApplyColumnProperties(column, "  Name \t", true, "70", std::nullopt);
  EXPECT_EQ(column.caption, "Name");
  EXPECT_EQ(test::ErrorOf([&] { ApplyColumnProperties(column, "  ", true, "5", std::nullopt); }),
            "The caption cannot be empty.");
  EXPECT_EQ(column.caption, "Name");
  EXPECT_THROW(ApplyColumnProperties(column, "\xe6\x97\xa5", true, "5", std::nullopt), TError);
  EXPECT_EQ(column.caption, "Name");
  EXPECT_EQ(column.width, 70);
}

}  // namespace
}  // namespace corvane
