// Sorting a folder's items by a field, and the stored and local sort settings.

#include <gtest/gtest.h>

#include "platform/locale.h"
#include "tests/engine/access_fixture.h"

namespace corvane {
namespace {

using test::kTitle;
using test::TAccessFixture;

// Adds the Due and Count fields to the base structure and three records under Work, whose titles,
// dates and counts each sort into a different order. A subfolder is added as well.
class Sorting : public TAccessFixture {
 protected:
  Sorting() {
    SetLocaleForTesting("en_US");
    date = base.Structure->AddField("Due", kFieldDate, kKindRegular);
    count = base.Structure->AddField("Count", kFieldInteger, kKindRegular);
    work = AddFolder(base, "Work");
    struct Row {
      const char* title;
      const char* due;
      const char* count;
    } rows[] = {{"b", "2/1/2027", "10"}, {"A", "12/10/2026", "-5"}, {"c", "3/15/2025", "9"}};
    for (const Row& row : rows) {
      auto* record = static_cast<TPwdPassword*>(work->Items->AddItem(kItemTypeRecord, false));
      TPwdFieldsList& fields = *record->Bind();
      fields.FieldByNumber(kTitle)->SetAsString(row.title);
      // Bind ties the base-structure field objects to this record, so setting date and count
      // writes its values.
      date->SetAsString(row.due);
      count->SetAsString(row.count);
      record->Post();
    }
    // The subfolder shows that folders stay first in either direction.
    AddFolder(*work, "z folder");
  }
  ~Sorting() override { SetLocaleForTesting(""); }

  // Builds the item order as a string: "/" for a folder, then each record's title.
  std::string Order() {
    std::string order;
    for (TPwdItem* item : work->Items->Items())
      order += item->IsFolder() ? std::string("/") : Text(*static_cast<TPwdPassword*>(item), kTitle);
    return order;
  }

  TPwdField* date;
  TPwdField* count;
  TPwdFolder* work;
};

// Text compares without case, and descending reverses the records while keeping the folder first.
// Column -1 falls back to the title, and SortField stays 0 for it. Dates compare by value
// (3/15/2025 < 12/10/2026 < 2/1/2027 gives "cAb"), and counts compare as signed numbers (-5 < 9 <
// 10 gives "Acb").
TEST_F(Sorting, ByTheFieldTypeFoldersFirst) {
  struct Case {
    std::int32_t column;
    bool descending;
    const char* order;
  } cases[] = {
      {kTitle, false, "/Abc"},  // text ignores case
      {kTitle, true, "/cbA"},
      {-1, false, "/Abc"},      // no column: the first visible one
  };
  for (const Case& c : cases) {
    work->SetSortColumn(c.column);
    work->SetSortDescending(c.descending);
    work->SortItems(*work->Items);
    EXPECT_EQ(Order(), c.order) << c.column << (c.descending ? " down" : " up");
    EXPECT_EQ(work->SortField, 0);
  }
  work->SetSortDescending(false);
  work->SetSortColumn(date->Number);
  work->SortItems(*work->Items);
  EXPECT_EQ(Order(), "/cAb");  // by date, not by the text of the date
  EXPECT_EQ(work->SortField, date->Index);
  work->SetSortColumn(count->Number);
  work->SortItems(*work->Items);
  EXPECT_EQ(Order(), "/Acb");  // signed numbers
}

// A reader with only "V" changes only the local sort: SortColumn stays -1, and the Active getters
// return the local values without marking the base modified. Logged off, the stored column
// changes, but the base is marked modified only once kRememberSortOrder is set.
TEST_F(Sorting, UsersWhoMayNotChangeTheFolderSortLocally) {
  TPwdBaseUser* reader = AddUser("Reader", "V");
  base.Modified = 0;
  base.Logon(reader->Guid());
  work->SetSortColumn(count->Number);
  work->SetSortDescending(true);
  EXPECT_EQ(work->SortColumn, -1);
  EXPECT_EQ(work->LocalSortColumn, count->Number);
  EXPECT_EQ(work->ActiveSortColumn(), count->Number);
  EXPECT_TRUE(work->ActiveSortDescending());
  EXPECT_FALSE(base.Modified);

  base.Logon(TGuid{});
  work->SetSortColumn(kTitle);
  EXPECT_EQ(work->SortColumn, kTitle);
  EXPECT_FALSE(base.Modified);  // sort orders are not remembered
  base.OptionFlags |= TPwdBase::kRememberSortOrder;
  work->SetSortColumn(date->Number);
  EXPECT_TRUE(base.Modified);
}

}  // namespace
}  // namespace corvane
