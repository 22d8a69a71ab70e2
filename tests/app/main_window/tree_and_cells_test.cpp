// What the main window's tree and record list show: images by icon number,
// the folders a user sees and their order, the records of a folder, and the
// text of a cell.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window/database_tree.h"
#include "app/main_window/image_index.h"
#include "app/main_window/record_cells.h"
#include "engine/attachments_list.h"
#include "tests/engine/access_fixture.h"

namespace corvane {
namespace {

// Folders and records share one image list. Icons 1 and 22 map to icon + 10, and icon 23 is the
// first custom image. Icon 0 and negative numbers fall back to the open-folder image and the first
// record image.
TEST(ImageIndex, IconNumbersMapToTheSharedImages) {
  struct TCase {
    std::int32_t icon;
    int folder;
    int record;
  };
  const TCase cases[] = {
      {0, kImageFolderOpen, kImageFirstRecord},  // a record's 0 counts as 1
      {1, 11, 11},
      {22, 32, 32},
      {23, kImageFirstCustom, kImageFirstCustom},  // the first custom icon
      {25, 35, 35},
      {-4, kImageFolderOpen, kImageFirstRecord},  // damaged numbers
  };
  // Each icon is checked against both mappings, with the icon streamed so a failing row is named.
  for (const TCase& c : cases) {
    EXPECT_EQ(FolderImageIndex(c.icon), c.folder) << c.icon;
    EXPECT_EQ(RecordImageIndex(c.icon), c.record) << c.icon;
  }
}

// Helpers reduce folder and record lists to names and titles so whole orders compare in one check.
class DatabaseTreeRules : public test::TAccessFixture {
 protected:
  static std::vector<std::string> Names(const std::vector<TPwdFolder*>& folders) {
    std::vector<std::string> names;
    for (const TPwdFolder* folder : folders) names.push_back(folder->Name);
    return names;
  }
  static std::vector<std::string> Titles(const std::vector<TPwdPassword*>& records) {
    std::vector<std::string> titles;
    for (const TPwdPassword* record : records) titles.push_back(record->TitleText());
    return titles;
  }
};

// The order is case-insensitive: a byte order would put "Banking" before "archive". Children of
// "work" are sorted on their own, and the record added to base never appears among the folders.
TEST_F(DatabaseTreeRules, FoldersAreSortedByNameIgnoringCaseAtEveryLevel) {
  TPwdFolder* work = AddFolder(base, "work");
  AddFolder(base, "Banking");
  AddFolder(base, "archive");
  AddFolder(*work, "mail");
  AddFolder(*work, "Admin");
  AddRecord(base, "A record is no folder");

  EXPECT_EQ(Names(TreeChildFolders(base)), (std::vector<std::string>{"archive", "Banking", "work"}));
  EXPECT_EQ(Names(TreeChildFolders(*work)), (std::vector<std::string>{"Admin", "mail"}));
}

// The secret folder stops inheriting and keeps a single entry with an empty identifier and empty
// rights. Clerk ("IU") then neither sees it nor its record, while Admin ("A") sees both, still
// sorted by name.
TEST_F(DatabaseTreeRules, AFolderTheUserMayNotSeeIsLeftOutUnlessTheUserAdministers) {
  TPwdFolder* secret = AddFolder(base, "Secret");
  AddFolder(base, "Public");
  AddRecord(*secret, "Hidden");
  secret->SetInheritRights(false);
  secret->Permissions->Clear();
  secret->Permissions->SetEntry(TGuid{}, "", "");
  const TPwdBaseUser* clerk = AddUser("Clerk", "IU");
  const TPwdBaseUser* admin = AddUser("Admin", "A");

  base.Logon(clerk->Guid());
  EXPECT_EQ(Names(TreeChildFolders(base)), (std::vector<std::string>{"Public"}));
  EXPECT_TRUE(FolderRecords(*secret).empty());
  base.Logon(admin->Guid());
  EXPECT_EQ(Names(TreeChildFolders(base)), (std::vector<std::string>{"Public", "Secret"}));
  EXPECT_EQ(FolderRecords(*secret).size(), 1u);
}

// Records keep their insertion order rather than being sorted, and the subfolder "Sub" is not
// listed among them.
TEST_F(DatabaseTreeRules, TheRecordListHoldsTheFoldersRecordsInTheirOrder) {
  AddRecord(base, "Zeta");
  AddFolder(base, "Sub");
  AddRecord(base, "Alpha");
  EXPECT_EQ(Titles(FolderRecords(base)), (std::vector<std::string>{"Zeta", "Alpha"}));
}

class RecordCells : public test::TAccessFixture {
 protected:
  // Binds the record and looks up the field by number before asking for its cell text.
  std::string Cell(TPwdPassword& record, std::int32_t number) {
    return RecordCellText(record, *record.Bind()->FieldByNumber(number));
  }
  static constexpr std::int32_t kDescription = 4;
  static constexpr std::int32_t kModifiedBy = 9;
};

// "\r\n" becomes a single space, as do a lone "\n" and a lone "\r".
TEST_F(RecordCells, LineBreaksOfAMultiLineTextShowAsSpaces) {
  TPwdPassword* record = AddRecord(base, "Note");
  EditText(*record, kDescription, "first\r\nsecond\nthird\rfourth");
  EXPECT_EQ(Cell(*record, kDescription), "first second third fourth");
}

// The single code-page byte 0xFC in the title comes out as the two-byte UTF-8 sequence C3 BC.
TEST_F(RecordCells, TextsInTheCodePageShowInUtf8) {
  TPwdPassword* record = AddRecord(base, "B\xFCro");
  EXPECT_EQ(Cell(*record, test::kTitle), "B\xC3\xBCro");
}

// Post stamps the current user's name, so a record added while Clerk is logged on shows "Clerk".
TEST_F(RecordCells, ModifiedByShowsTheUsersName) {
  const TPwdBaseUser* clerk = AddUser("Clerk", "");
  base.Logon(clerk->Guid());
  TPwdPassword* record = AddRecord(base, "Gmail");
  EXPECT_EQ(Cell(*record, kModifiedBy), "Clerk");

  // Older files keep the user's identifier: it shows the user's name, or
  // "<unknown>" when no user of the database has it.
  auto storeId = [&](const TGuid& id) {
    // The identifier's raw bytes go into the field through an edit and a post. Because Post
    // restamps the name, the bytes are written again inside a loading scope.
    record->Edit();
    record->Bind()->FieldByNumber(kModifiedBy)->SetRawValue(
        std::string(reinterpret_cast<const char*>(id.bytes.data()), id.bytes.size()));
    record->Post();
    // Post stamps the current user's name again; put the identifier back as loading does.
    TPwdBase::TLoadingScope loading(base);
    record->Bind()->FieldByNumber(kModifiedBy)->SetRawValue(
        std::string(reinterpret_cast<const char*>(id.bytes.data()), id.bytes.size()));
  };
  // A known identifier resolves to that user's name, and a freshly created one matches no user and
  // shows "<unknown>".
  storeId(clerk->Guid());
  EXPECT_EQ(Cell(*record, kModifiedBy), "Clerk");
  storeId(TGuid::Create());
  EXPECT_EQ(Cell(*record, kModifiedBy), "<unknown>");
}

// A record without files shows no marker, and adding one file turns it on. Once the record stops
// inheriting and has an empty entry, Clerk loses the marker.
TEST_F(RecordCells, TheAttachmentMarkerNeedsFilesTheUserMaySee) {
  TPwdPassword* plain = AddRecord(base, "Plain");
  EXPECT_FALSE(RecordShowsAttachment(*plain));
  TPwdPassword* withFile = AddRecord(base, "With file");
  FilesOf(*withFile).Add();
  EXPECT_TRUE(RecordShowsAttachment(*withFile));

  withFile->SetInheritRights(false);
  withFile->Permissions->Clear();
  withFile->Permissions->SetEntry(TGuid{}, "", "");
  base.Logon(AddUser("Clerk", "IU")->Guid());
  EXPECT_FALSE(RecordShowsAttachment(*withFile));
}

}  // namespace
}  // namespace corvane
