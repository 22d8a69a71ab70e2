// Exporting a folder's records as a table: the columns of differing
// structures, passwords, rights and the action log.

#include "app/tree/record_export.h"

#include <gmock/gmock.h>

#include "app/front_end/front_end.h"
#include "engine/messages.h"
#include "tests/app/scripted_front_end.h"
#include "tests/engine/access_fixture.h"
#include "tests/support/error_of.h"

namespace corvane {
namespace {

using ::testing::ElementsAre;
using test::ErrorOf;

// Fixture: frontEnd is declared before installed, so it is built first and destroyed last, and it
// outlives the installation that routes the code's messages to it.
class RecordExport : public test::TAccessFixture {
 protected:
  std::vector<std::string> ColumnNames(const TRecordExport& table) const {
    std::vector<std::string> names;
    // A trailing "*" marks password columns, the same notation GiveStructure takes.
    for (const TExportColumn& column : table.columns) names.push_back(column.name + (column.password ? "*" : ""));
    return names;
  }
  // The row's cells by column, as a CSV line holds them.
  static std::vector<std::string> Cells(const TRecordExport& table, const TExportRow& row) {
    // Values carry their column index and a row may hold fewer values than there are columns, so
    // cells no value reaches stay empty strings.
    std::vector<std::string> cells(table.columns.size());
    for (const TExportValue& value : row.values) cells[static_cast<std::size_t>(value.column)] = value.text.Text();
    return cells;
  }
  // An own structure with string fields of these names; "*" at the end marks a password field.
  static void GiveStructure(TPwdFolder& folder, const std::vector<std::string>& names) {
    // A structure made by CreateStructure(0) gets the default sections, then the fields in the
    // order given.
    folder.CreateStructure(0);
    folder.Structure->SetDefaultSections();
    for (const std::string& name : names) {
      // A trailing "*" makes a password field, and the star is cut off the field name.
      const bool password = name.back() == '*';
      folder.Structure->AddField(password ? name.substr(0, name.size() - 1) : name, kFieldString,
                                 password ? kKindPassword : kKindRegular);
    }
  }
  // A refused export becomes an empty table after a failed expectation, so the test goes on and
  // reports its other checks.
  TRecordExport Export(TPwdFolder& folder, bool passwords = false) {
    std::optional<TRecordExport> table = ExportRecords(folder, passwords);
    EXPECT_TRUE(table.has_value());
    return table ? std::move(*table) : TRecordExport{};
  }

  test::TScriptedFrontEnd frontEnd;
  TFrontEndInstallation installed{frontEnd};
};

// Cards gets its own structure: title, PIN (password) and two Note fields; the root keeps its
// default one.
TEST_F(RecordExport, FoldersWithOtherStructuresShareColumnsByNameInFirstSeenOrder) {
  TPwdFolder* cards = AddFolder(base, "Cards");
  GiveStructure(*cards, {"title", "PIN*", "Note", "Note"});
  AddRecord(base, "Mail", "me", "pw1");
  auto* card = static_cast<TPwdPassword*>(cards->Items->AddItem(kItemTypeRecord, false));
  // Card fields 0 to 3 get "v0" to "v3", so each value shows where its field ended up.
  for (int i = 0; i < 4; ++i) (*card->Bind())[i]->SetAsString(std::string("v") + char('0' + i));
  card->Post();

  const TRecordExport table = Export(base, true);
  // The root's ten columns come first; "title" merges into "Title" by name without regard to case,
  // while PIN and both Notes are appended as columns 10, 11 and 12, one column for each Note.
  EXPECT_THAT(ColumnNames(table), ElementsAre("Title", "User name", "Account", "URL", "Password*", "Created",
                                              "Modified", "Modified by", "Expire on", "Description", "PIN*", "Note",
                                              "Note"));
  ASSERT_EQ(table.rows.size(), 2u);
  // Tree order: the folder "Cards" comes before the record added after it.
  EXPECT_EQ(table.rows[0].record, card);
  EXPECT_EQ(table.rows[0].folder, cards);
  const std::vector<std::string> cells = Cells(table, table.rows[0]);
  EXPECT_EQ(cells[0], "v0");  // "title" went into "Title"
  // Traced: field 1 (PIN) gives column 10, field 2 (Note) 11, field 3 (the second Note) 12.
  EXPECT_EQ(cells[10], "v1");
  EXPECT_EQ(cells[11], "v2");
  EXPECT_EQ(cells[12], "v3");
  EXPECT_EQ(cells[1], "");  // a field the structure lacks
  // Mail's password "pw1" fills column 4 because passwords were asked for.
  EXPECT_EQ(Cells(table, table.rows[1])[4], "pw1");
  EXPECT_EQ(table.rows[1].folder, &base);
}

// Without the passwords flag the column is still listed and marked as a password column, but its
// cell stays empty while the user name is filled.
TEST_F(RecordExport, PasswordFieldsStayEmptyUnlessAskedFor) {
  AddRecord(base, "Mail", "me", "pw1");
  const TRecordExport table = Export(base);
  ASSERT_EQ(table.rows.size(), 1u);
  const std::vector<std::string> cells = Cells(table, table.rows[0]);
  EXPECT_EQ(cells[1], "me");
  EXPECT_EQ(cells[4], "");
  EXPECT_TRUE(table.columns[4].password);
}

// Printer has no entry on the record, so the record is left out and the export goes on; Viewer has
// an entry that sees the record but lacks "P" on it, which refuses the whole export.
TEST_F(RecordExport, MissingRightsRefuseTheWholeExport) {
  TPwdFolder* work = AddFolder(base, "Work");
  TPwdPassword* record = AddRecord(*work, "Mail", "me", "pw1");
  TPwdBaseUser* viewer = AddUser("Viewer", "PV");
  TPwdBaseUser* printer = AddUser("Printer", "P");
  TPwdBaseUser* clerk = AddUser("Clerk", "IUV");
  // Viewer may not print this one record.
  record->SetInheritRights(false);
  record->Permissions->Clear();
  record->Permissions->SetEntry(TGuid(), "", "");
  record->Permissions->SetEntry(viewer->Guid(), "V", "");

  struct TCase {
    TPwdBaseUser* user;
    bool passwords;
    std::string error;
  };
  const TCase cases[] = {
      {clerk, false, std::string(spwdaccessdenied)},    // no "P" anywhere
      {printer, true, std::string(spwdaccessdenied)},   // "P" but no "V"
      {viewer, false, std::string(spwdaccessdenied)},   // "P" on the folder, not on the record
      {printer, false, "(no error)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.user->Name());
    // Each case logs on anew; the record's list stays as set above for all four.
    base.Logon(c.user->Guid());
    // The last case expects ErrorOf's text for a call that throws nothing.
    EXPECT_EQ(ErrorOf([&] { ExportRecords(base, c.passwords); }), c.error);
  }
}

TEST_F(RecordExport, RecordsTheUserMayNotSeeAreLeftOut) {
  TPwdPassword* hidden = AddRecord(base, "Hidden");
  AddRecord(base, "Open");
  TPwdBaseUser* printer = AddUser("Printer", "P");
  // Hidden's list grants no one anything, so Printer, with no entry there, cannot see it, and only
  // "Open" gets a row.
  hidden->SetInheritRights(false);
  hidden->Permissions->Clear();
  hidden->Permissions->SetEntry(TGuid(), "", "");
  base.Logon(printer->Guid());
  const TRecordExport table = Export(base);
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(Cells(table, table.rows[0])[0], "Open");
}

TEST_F(RecordExport, ADeclinedActionLogExportsNothing) {
  AddRecord(base, "Mail");
  // Action logging is switched on, and a failed log asks the front end, which has no scripted
  // answer.
  base.LogActions = 1;
  // Nobody answers: the message's default button, Cancel.
  EXPECT_FALSE(ExportRecords(base, false).has_value());
  // Exactly one message is shown, so declining does not lead to a second question.
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_THAT(frontEnd.messages[0].text, ::testing::HasSubstr("Cannot log user action."));
}

}  // namespace
}  // namespace corvane
