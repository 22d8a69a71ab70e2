// Keeping column layouts in a real database: the confirmed setup renames
// fields (logged as structure changes) and reorders them; header changes mark
// the database modified, or save at once when others write it too, and
// change nothing in a read-only database.

#include <gtest/gtest.h>

#include "app/columns/column_setup.h"
#include "app/session/open.h"
#include "engine/changelog.h"
#include "engine/fields.h"
#include "engine/folder.h"
#include "tests/app/session_test_support.h"

namespace corvane {
namespace {

using test::TSessionTest;

class ColumnSetupKeeping : public TSessionTest {
 protected:
  // Creates the Home database with ConcurrentWrite as given, queues "pw" for the password prompt
  // and opens it.
  TPwdBase& OpenHome(bool concurrent = false) {
    TPwdBase& base = AddDatabase("CVBase1.dat", "Home", {}, [&](TPwdBase& made) { made.ConcurrentWrite = concurrent; });
    frontEnd.passwords.push_back("pw");
    EXPECT_TRUE(OpenDatabase(base));
    return base;
  }
  static TPwdFieldsList& Fields(TPwdBase& base) { return *base.Structure; }
  // Opens the file in a separate TPwdBase, to see what was saved rather than what is in memory.
  static std::unique_ptr<TPwdBase> Reread(const std::string& fileName) {
    auto reader = std::make_unique<TPwdBase>();
    reader->FileName = fileName;
    reader->Open("pw");
    return reader;
  }
  // The header as the window shows `list`, with the first two columns
  // swapped and the first made 17 pixels wider.
  static std::vector<THeaderColumn> Dragged(const TcvColumnsList& list) {
    std::vector<THeaderColumn> header;
    const std::vector<int> visible = list.VisibleColumns();
    // One header entry per visible column, indexed 0, 1 and so on, with the width the window shows
    // for it.
    for (std::size_t k = 0; k < visible.size(); ++k)
      header.push_back({static_cast<int>(k), list.ShownWidth(visible[k], std::nullopt)});
    // After the swap, header[0] is column 1's entry, so that column is the one that grows by 17.
    std::swap(header[0], header[1]);
    header[0].width += 17;
    return header;
  }
};

TEST_F(ColumnSetupKeeping, AConfirmedSetupRenamesTheFieldAndKeepsTheOrder) {
  TPwdBase& base = OpenHome();
  TcvColumnsList window;
  window.Build(Fields(base), false);
  TcvColumnsList confirmed = window;
  const std::int32_t titleNumber = confirmed[0].fieldNumber;
  // The first column's caption is renamed and the column is moved to position 2.
  confirmed[0].caption = "Name";
  confirmed.Move(0, 2);
  const int logged = base.ChangesLog->Count();
  KeepColumnSetup(base, Fields(base), window, confirmed);
  EXPECT_EQ(Fields(base).FieldByNumber(titleNumber)->Name, "Name");
  EXPECT_EQ(Fields(base).FieldByColumn(2)->Number, titleNumber);
  EXPECT_EQ(window[2].caption, "Name");
  EXPECT_EQ(window[2].fieldName, "Name") << "the window's columns follow the renamed field";
  // Exactly one change-log entry is added, and it holds the new name.
  ASSERT_EQ(base.ChangesLog->Count(), logged + 1);
  EXPECT_EQ((*base.ChangesLog)[logged].NewText.find("Name") != std::string::npos, true);
  EXPECT_TRUE(base.Modified);
}

TEST_F(ColumnSetupKeeping, AHeaderChangeIsKeptAndMarksTheDatabaseModified) {
  TPwdBase& base = OpenHome();
  TcvColumnsList window;
  window.Build(Fields(base), false);
  const std::int32_t first = window[0].fieldNumber;
  const int firstWidth = window[0].width;
  const std::vector<THeaderColumn> header = Dragged(window);
  // Column 0's field now sits at column 1. The widened width goes to the field now at column 0,
  // while the first field keeps its old width.
  EXPECT_EQ(StoreHeaderLayout(base, Fields(base), window, header, std::nullopt), THeaderStore::MarkedModified);
  EXPECT_TRUE(base.Modified);
  EXPECT_EQ(Fields(base).FieldByColumn(1)->Number, first);
  EXPECT_EQ(window[1].fieldNumber, first);
  EXPECT_EQ(Fields(base).FieldByColumn(0)->ColumnWidth, header[0].width);
  EXPECT_EQ(Fields(base).FieldByNumber(first)->ColumnWidth, firstWidth);
  // The header showing the kept columns again is no change.
  base.SetModified(false);
  // A header built like Dragged but without the swap and the widening matches the kept layout, so
  // nothing is stored.
  std::vector<THeaderColumn> shown;
  const std::vector<int> visible = window.VisibleColumns();
  for (std::size_t k = 0; k < visible.size(); ++k)
    shown.push_back({static_cast<int>(k), window.ShownWidth(visible[k], std::nullopt)});
  EXPECT_EQ(StoreHeaderLayout(base, Fields(base), window, shown, std::nullopt), THeaderStore::Unchanged);
  EXPECT_FALSE(base.Modified);
}

TEST_F(ColumnSetupKeeping, ADatabaseOthersWriteIsSavedAtOnceWithoutBackup) {
  TPwdBase& base = OpenHome(/*concurrent=*/true);
  TcvColumnsList window;
  window.Build(Fields(base), false);
  const std::int32_t first = window[0].fieldNumber;
  // A database that others write is saved at once rather than marked modified. Reopening the file
  // shows the new order, and no backup copy is made.
  EXPECT_EQ(StoreHeaderLayout(base, Fields(base), window, Dragged(window), std::nullopt), THeaderStore::Saved);
  EXPECT_FALSE(base.Modified);
  EXPECT_EQ(Reread(base.FileName)->Structure->FieldByColumn(1)->Number, first);
  EXPECT_TRUE(BackupFiles().empty());
}

TEST_F(ColumnSetupKeeping, AReadOnlyOrClosedDatabaseKeepsNothing) {
  TPwdBase& base = OpenHome();
  TcvColumnsList window;
  window.Build(Fields(base), false);
  const TcvColumnsList before = window;
  // With ReadOnly set, StoreHeaderLayout stores nothing: the window's columns equal the copy taken
  // before, and the database stays unmodified.
  base.ReadOnly = 1;
  EXPECT_EQ(StoreHeaderLayout(base, Fields(base), window, Dragged(window), std::nullopt), THeaderStore::Unchanged);
  EXPECT_EQ(window, before);
  EXPECT_FALSE(base.Modified);
}

}  // namespace
}  // namespace corvane
