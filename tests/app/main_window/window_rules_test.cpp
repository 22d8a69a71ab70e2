// The main window's rules over the known databases and the settings: the
// splitter, the information panel, the order of databases, sorting from the
// header, and closing every database when the window closes.

#include <gtest/gtest.h>

#include "app/front_end/message_box.h"
#include "app/main_window/database_tree.h"
#include "app/main_window/header_sort.h"
#include "app/main_window/information_panel.h"
#include "app/main_window/shutdown.h"
#include "app/main_window/splitter_layout.h"
#include "app/session/open.h"
#include "app/settings/keys.h"
#include "app/settings/settings.h"
#include "engine/password.h"
#include "tests/app/session_test_support.h"

namespace corvane {
namespace {

// The layout is side by side when the width is at least the height, the square 600 by 600
// included, and stacked only when the window is taller than wide.
TEST(SplitterLayout, TallWindowsStackAndOthersGoSideBySide) {
  EXPECT_EQ(ChooseSplitterOrientation(800, 600), TSplitterOrientation::SideBySide);
  EXPECT_EQ(ChooseSplitterOrientation(600, 600), TSplitterOrientation::SideBySide);
  EXPECT_EQ(ChooseSplitterOrientation(480, 640), TSplitterOrientation::Stacked);
}

// Each pane keeps at least 40. So -500 and 0 rise to 40, and 2000000000 falls to 800 - 40 = 760.
// When 60 is less than two minimums, it is halved to 30, and 0 available gives 0.
TEST(SplitterLayout, StoredSizesAreClampedSoThatBothPanesShow) {
  struct TCase {
    std::int32_t stored;
    int available;
    int expected;
  };
  const TCase cases[] = {
      {120, 800, 120},       {-500, 800, 40},  {2000000000, 800, 760}, {0, 800, 40},
      {120, 60, 30},  // too small for both minimums: shared
      {120, 0, 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(ClampTreeSize(c.stored, c.available), c.expected) << c.stored;
}

class WindowRules : public test::TSessionTest {
 protected:
  // Queues the test password for OpenDatabase's question and returns base for chaining.
  TPwdBase& OpenWith(TPwdBase& base) {
    frontEnd.passwords.push_back(std::string(test::kTestPassword));
    EXPECT_TRUE(OpenDatabase(base));
    return base;
  }
  static TPwdPassword* AddRecord(TPwdBase& base, const std::string& title) {
    auto* record = static_cast<TPwdPassword*>(base.Items->AddItem(kItemTypeRecord, false));
    record->Bind()->FieldByNumber(0)->SetAsString(title);
    record->Post();
    return record;
  }
};

// With nothing stored, the defaults are 120 and 140. SaveSplitterSizes writes both values exactly
// as given.
TEST_F(WindowRules, SplitterSizesRoundTripThroughTheStoreWithDefaults) {
  EXPECT_EQ(LoadSplitterSizes().width, 120);
  EXPECT_EQ(LoadSplitterSizes().height, 140);
  SaveSplitterSizes({300, -7});
  EXPECT_EQ(LoadSplitterSizes().width, 300);
  EXPECT_EQ(LoadSplitterSizes().height, -7) << "kept as stored; clamped when shown";
}

// Without a database, the second argument decides whether Create database is offered. A closed
// database shows its name with open, backup and restore links. Only an open one shows the record
// list.
TEST_F(WindowRules, TheInformationPanelOffersWhatFitsTheSelection) {
  using TLinks = std::vector<TInfoLinkText>;
  const TInformationPanel none = InformationPanelFor(nullptr, true);
  EXPECT_EQ(none.title, "There are no databases in selected folder.");
  EXPECT_EQ(none.links, (TLinks{{TInfoLink::CreateDatabase, "Create database"},
                                {TInfoLink::RestoreDatabase, "Restore database from backup"}}));
  EXPECT_EQ(InformationPanelFor(nullptr, false).links,
            (TLinks{{TInfoLink::RestoreDatabase, "Restore database from backup"}}));

  TPwdBase& home = AddDatabase("CVBase1.dat", "Home");
  const TInformationPanel closed = InformationPanelFor(&home, true);
  EXPECT_EQ(closed.title, "Home");
  EXPECT_EQ(closed.links, (TLinks{{TInfoLink::OpenDatabase, "Open database"},
                                  {TInfoLink::BackupDatabase, "Backup database"},
                                  {TInfoLink::RestoreDatabase, "Restore database from backup"}}));
  EXPECT_FALSE(ShowsRecordList(nullptr));
  EXPECT_FALSE(ShowsRecordList(&home));
  EXPECT_TRUE(ShowsRecordList(&OpenWith(home)));
}

// TreeDatabaseOrder yields indices into KnownDatabases. The order archive, Home, work ignores
// case, whereas byte order would put Home first.
TEST_F(WindowRules, DatabasesAreOrderedByNameAndSameNamesByCaption) {
  AddDatabase("CVBase1.dat", "work");
  AddDatabase("CVBase2.dat", "Home");
  AddDatabase("CVBase3.dat", "archive");
  std::vector<std::string> names;
  for (std::size_t index : TreeDatabaseOrder()) names.push_back(KnownDatabases()[index].base->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"archive", "Home", "work"}));
}

// A second click on the same column turns the sort descending, and a different column starts
// ascending again.
TEST_F(WindowRules, AHeaderClickSortsAscendingThenReverses) {
  TPwdBase& base = OpenWith(AddDatabase("CVBase1.dat", "Home"));
  AddRecord(base, "beta");
  AddRecord(base, "Alpha");
  AddRecord(base, "gamma");
  auto titles = [&] {
    std::string text;
    for (TPwdPassword* record : FolderRecords(base)) text += record->TitleText() + ' ';
    return text;
  };
  SortFolderByField(base, 0);
  EXPECT_EQ(base.ActiveSortColumn(), 0);
  EXPECT_EQ(titles(), "Alpha beta gamma ");
  SortFolderByField(base, 0);
  EXPECT_TRUE(base.ActiveSortDescending());
  EXPECT_EQ(titles(), "gamma beta Alpha ");
  SortFolderByField(base, 1);  // another column starts ascending
  EXPECT_EQ(base.ActiveSortColumn(), 1);
  EXPECT_FALSE(base.ActiveSortDescending());
}

// Both databases hold unsaved records, so each close asks. Cancel at the first stops the run after
// one message with both still open. Then No and Yes let both close after two more questions.
TEST_F(WindowRules, ClosingTheWindowClosesEveryDatabaseAndStopsAtTheFirstRefusal) {
  TPwdBase& first = OpenWith(AddDatabase("CVBase1.dat", "First"));
  TPwdBase& second = OpenWith(AddDatabase("CVBase2.dat", "Second"));
  AddRecord(first, "unsaved");
  AddRecord(second, "unsaved too");

  frontEnd.messageAnswers.push_back(kIdCancel);
  EXPECT_FALSE(CloseDatabasesForExit());
  EXPECT_TRUE(IsDatabaseOpen(first));
  EXPECT_TRUE(IsDatabaseOpen(second)) << "nothing after the refusal is asked";
  EXPECT_EQ(frontEnd.messages.size(), 1u);

  frontEnd.messageAnswers.push_back(kIdNo);
  frontEnd.messageAnswers.push_back(kIdYes);
  EXPECT_TRUE(CloseDatabasesForExit());
  EXPECT_FALSE(IsDatabaseOpen(first));
  EXPECT_FALSE(IsDatabaseOpen(second));
  EXPECT_EQ(frontEnd.messages.size(), 3u);
}

// With ReadOnly set, the save fails. Yes to saving ends in an error message, the exit returns
// false, and the database stays open and modified.
TEST_F(WindowRules, ASaveThatFailsAtCloseKeepsTheWindowAndTheChanges) {
  TPwdBase& base = OpenWith(AddDatabase("CVBase1.dat", "Home"));
  AddRecord(base, "unsaved");
  base.ReadOnly = 1;  // the save is refused

  frontEnd.messageAnswers.push_back(kIdYes);
  EXPECT_FALSE(CloseDatabasesForExit());
  EXPECT_TRUE(IsDatabaseOpen(base));
  EXPECT_TRUE(base.Modified);
  ASSERT_EQ(frontEnd.messages.size(), 2u);
  EXPECT_EQ(frontEnd.messages[1].icon, TMsgIcon::Error);
}

}  // namespace
}  // namespace corvane
