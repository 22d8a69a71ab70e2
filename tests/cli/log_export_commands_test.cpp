// log and export on a real database file.

#include <gmock/gmock.h>
#include <sys/stat.h>

#include "engine/base.h"
#include "engine/permissions.h"
#include "engine/users.h"
#include "tests/cli/cli_test_support.h"

namespace corvane {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using test::ReadWhole;
using test::TRun;

// Field numbers in the root structure. The JSON log reports number 8 by the name "Password", and 4
// is the Description that the log test edits.
constexpr std::int32_t kTitle = 0, kUser = 1, kPassword = 8, kDescription = 4;

// Each test gets a fresh database file from the constructor, then drives the CLI against it. The
// file holds one root record, a "Cards" folder with its own structure and three users with
// narrower rights.
class LogExportCommands : public test::TCliTest {
 protected:
  // Builds through the engine rather than the CLI. Nothing made here reaches the file the CLI
  // reads until base.Save() at the end. The inserts made here are the "Insert" entries that the
  // log test expects.
  LogExportCommands() : db(CreateDatabase()) {
    // Records in the root and in a subfolder with its own structure, and
    // users with fewer rights.
    TPwdBase base;
    base.FileName = db;
    base.Open("secret");
    // Keeps the record's id as text, because log and export output name the record by that text.
    gmail = AddRecord(base, {{kTitle, "Gmail"}, {kUser, "me, myself"}, {kPassword, "hunter2"}});
    auto* cards = static_cast<TPwdFolder*>(base.Items->AddItem(kItemTypeFolder, false));
    cards->SetName("Cards");
    cards->Post();
    // The folder gets its own field list. The three AddField calls give Title, PIN and Notes, in
    // that order, which are the indexes 0, 1 and 2 bound below. They are also the only columns of
    // the folder-only CSV export besides Folder.
    cards->CreateStructure(0);
    cards->Structure->SetDefaultSections();
    cards->Structure->AddField("Title", kFieldString, kKindRegular);
    // PIN is of password kind, so log, CSV and JSON mask it like the root Password unless
    // --show-password is given. Its number is whatever the structure assigns, so it is kept for
    // the JSON export check.
    pinNumber = cards->Structure->AddField("PIN", kFieldString, kKindPassword)->Number;
    cards->Structure->AddField("Notes", kFieldString, kKindMultiline);
    // The Notes value holds a quote and a CRLF so the CSV test can check that quotes are doubled
    // and that a line break stays inside a quoted cell.
    auto* card = static_cast<TPwdPassword*>(cards->Items->AddItem(kItemTypeRecord, false));
    (*card->Bind())[0]->SetAsString("Visa");
    (*card->Bind())[1]->SetAsString("4321");
    (*card->Bind())[2]->SetAsString("say \"hi\"\r\nline two");
    card->Post();
    // Each of these three users is one refusal case in LogAndExportRefusals.
    AddUser(base, "Clerk", "clerkpw", "IUD");    // neither print nor view
    AddUser(base, "Printer", "printpw", "P");    // print, but no passwords
    AddUser(base, "Viewer", "viewpw", "V");      // passwords, but no print
    base.Save();
  }

  // Each pair is a field number and its text, set through FieldByNumber on the bound fields. Post
  // commits the record, and the id is returned as text, the form the CLI prints.
  static std::string AddRecord(TPwdBase& base, const std::vector<std::pair<std::int32_t, std::string>>& values) {
    auto* record = static_cast<TPwdPassword*>(base.Items->AddItem(kItemTypeRecord, false));
    for (const auto& [number, text] : values) record->Bind()->FieldByNumber(number)->SetAsString(text);
    record->Post();
    return record->Guid.ToString();
  }
  // Each user gets a fresh guid from TGuid::Create. Users only go into base.Users here, so the
  // caller must save for them to reach the file.
  static void AddUser(TPwdBase& base, const std::string& name, const std::string& password, const std::string& rights) {
    auto user = std::make_unique<TPwdBaseUser>();
    user->SetName(name);
    user->SetPassword(password);
    user->SetRights(rights);
    user->SetGuid(TGuid::Create());
    base.Users->Add(std::move(user));
  }

  // Runs as a database user: master password, then the user's.
  TRun RunAs(const std::string& user, const std::string& password, std::vector<std::string> args) {
    // Inserts after the command and the database path, so args needs at least two elements. For
    // example {"log", db, "--show-password"} becomes {"log", db, "--password-stdin", "--user",
    // "Printer", "--show-password"}.
    args.insert(args.begin() + 2, {"--password-stdin", "--user", user});
    return Run(args, "secret\n" + password + "\n");
  }

  std::string db;
  std::string gmail;
  // Filled in by the constructor with the number the folder's structure gave PIN.
  std::int32_t pinNumber = 0;
};

// Edits and then deletes the Gmail record, so the log holds an Insert, an Update and a Delete for
// it, besides the fixture's inserts.
TEST_F(LogExportCommands, LogShowsEachChangeWithPasswordsMasked) {
  {
    TPwdBase base;
    base.FileName = db;
    base.Open("secret");
    TPwdPassword* record = static_cast<TPwdPassword*>(base.FindItem(*TGuid::Parse(gmail)));
    record->Edit();
    // The tab checks that the plain log escapes it as \t, which keeps the tab-separated columns
    // intact.
    record->Bind()->FieldByNumber(kDescription)->SetAsString("tab\there");
    record->Post();
    // The Delete entry carries the old Password value, which must be masked like the inserted one.
    record->Delete();
    base.Save();
  }
  // Plain log lines are tab-separated: user, kind, item, field and "old" -> "new". Here the
  // deleted Gmail record is named by id, while the Cards items are named by path.
  const TRun log = RunOpen("log", db);
  ASSERT_EQ(log.exitCode, 0) << log.err;
  EXPECT_THAT(log.out, HasSubstr("\tDefault\tInsert\t" + gmail + "\tUser name\t\"\" -> \"me, myself\"\n"));
  EXPECT_THAT(log.out, HasSubstr("\tInsert\t" + gmail + "\tPassword\t\"\" -> \"******\"\n"));
  EXPECT_THAT(log.out, HasSubstr("\tUpdate\t" + gmail + "\tDescription\t\"\" -> \"tab\\there\"\n"));
  EXPECT_THAT(log.out, HasSubstr("\tDelete\t" + gmail + "\tPassword\t\"******\" -> \"\"\n"));
  EXPECT_THAT(log.out, HasSubstr("\tInsert\t/Cards\t(folder name)\t\"\" -> \"Cards\"\n"));
  EXPECT_THAT(log.out, HasSubstr("\tInsert\t/Cards/Visa\tPIN\t\"\" -> \"******\"\n"));
  // Neither the root Password nor the folder's PIN value may appear anywhere in masked output.
  EXPECT_THAT(log.out, Not(HasSubstr("hunter2")));
  EXPECT_THAT(log.out, Not(HasSubstr("4321")));

  // With --json each entry is an object, and its whole layout, indentation included, is matched.
  // For the deleted record the path is null, and with --show-password masked is false.
  const TRun shown = RunOpen("log", db, {"--show-password", "--json"});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_THAT(shown.out, HasSubstr("\"kind\": \"Insert\",\n    \"id\": \"" + gmail + "\",\n    \"path\": null,\n"
                                   "    \"fieldNumber\": 8,\n    \"field\": \"Password\",\n    \"oldText\": \"\",\n"
                                   "    \"newText\": \"hunter2\",\n    \"masked\": false"));
  EXPECT_THAT(shown.out, HasSubstr("\"path\": \"/Cards/Visa\""));
  EXPECT_THAT(shown.out, HasSubstr("\"newText\": \"4321\""));
  EXPECT_THAT(shown.out, HasSubstr("\"user\": \"Default\""));
}

// The first loop uses a date before every entry, which must leave the output equal to the whole
// log. The second loop uses a far-future date, which gives empty output and still exit code 0.
TEST_F(LogExportCommands, LogSinceTakesIsoAndLocaleDates) {
  const TRun all = RunOpen("log", db);
  ASSERT_EQ(all.exitCode, 0) << all.err;
  ASSERT_NE(all.out, "");
  for (const char* since : {"2000-01-01", "1/1/2000"}) EXPECT_EQ(RunOpen("log", db, {"--since", since}).out, all.out);
  for (const char* since : {"9999-12-31", "12/31/9999"}) {
    const TRun none = RunOpen("log", db, {"--since", since});
    EXPECT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(none.out, "");
  }
  // An impossible calendar day, a word, and a date with trailing characters are usage errors with
  // exit code 2, and the text is quoted back.
  for (const char* bad : {"2025-02-30", "yesterday", "31.12.2025x"}) {
    SCOPED_TRACE(bad);
    const TRun run = RunOpen("log", db, {"--since", bad});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr("'" + std::string(bad) + "' is not a date"));
  }
}

// Refusals exit with 1 and a bad option value with 2. In every case nothing may reach standard
// output.
TEST_F(LogExportCommands, LogAndExportRefusals) {
  struct TCase {
    std::string user, password;
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  };
  // Printer may print but not see passwords, Clerk may not print, and Viewer may see passwords but
  // not print. A wrong user password and a missing folder are refused before any output.
  const TCase cases[] = {
      {"Printer", "printpw", {"log", db, "--show-password"}, 1, "Access denied."},
      {"Printer", "wrong", {"log", db}, 1, "The password is incorrect."},
      {"Clerk", "clerkpw", {"export", db, "--format", "csv"}, 1, "Access denied."},
      {"Viewer", "viewpw", {"export", db, "--format", "csv", "--show-password"}, 1, "Access denied."},
      {"Printer", "printpw", {"export", db, "--format", "json", "--show-password"}, 1, "Access denied."},
      {"Printer", "printpw", {"export", db, "--format", "xml"}, 2, "Unknown export format 'xml'; give csv or json."},
      {"Printer", "printpw", {"export", db, "--format", "csv", "--folder", "Nowhere"}, 1,
       "The folder 'Nowhere' does not exist."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.message + " " + c.args[0]);
    const TRun run = RunAs(c.user, c.password, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_THAT(run.err, HasSubstr(c.message));
    EXPECT_EQ(run.out, "");
  }
}

// CSV columns merge the root structure with the Cards structure by field name. Title appears once,
// and PIN and Notes are appended.
TEST_F(LogExportCommands, ExportCsvQuotesAndLeavesPasswordsOut) {
  const TRun run = RunAs("Printer", "printpw", {"export", db, "--format", "csv"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Standard error carries a warning containing "in clear" even without --show-password.
  EXPECT_THAT(run.err, HasSubstr("in clear"));
  const std::string header =
      "Folder,Title,User name,Account,URL,Password,Created,Modified,Modified by,Expire on,Description,PIN,Notes\r\n";
  ASSERT_EQ(run.out.substr(0, header.size()), header);
  // "me, myself" is quoted for its comma. The Password cell is empty for Printer, so hunter2 must
  // not appear.
  EXPECT_THAT(run.out, HasSubstr("\r\n/,Gmail,\"me, myself\",,,,"));
  // Visa has 11 cells after its title. The ten before Notes are empty, including the masked-out
  // PIN. Notes has its quotes doubled and its CRLF kept inside the quotes.
  EXPECT_THAT(run.out, HasSubstr("\r\n/Cards,Visa,,,,,,,,,,,\"say \"\"hi\"\"\r\nline two\"\r\n"));
  EXPECT_THAT(run.out, Not(HasSubstr("hunter2")));
  EXPECT_THAT(run.out, Not(HasSubstr("4321")));

  const TRun work = RunOpen("export", db, {"--format", "csv", "--folder", "Cards", "--show-password"});
  ASSERT_EQ(work.exitCode, 0) << work.err;
  // Whole-output equality also proves that --folder leaves out root records and root-only columns.
  EXPECT_EQ(work.out, "Folder,Title,PIN,Notes\r\n/Cards,Visa,4321,\"say \"\"hi\"\"\r\nline two\"\r\n");
  EXPECT_THAT(work.err, HasSubstr("passwords in clear"));
}

// Each JSON record carries id, path and folder, plus its own structure's fields with name, number
// and text, so the card's PIN shows pinNumber.
TEST_F(LogExportCommands, ExportJsonListsEachRecordsOwnFields) {
  const TRun run = RunOpen("export", db, {"--format", "json", "--show-password"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("\"id\": \"" + gmail + "\",\n    \"path\": \"/Gmail\",\n    \"folder\": \"/\""));
  EXPECT_THAT(run.out, HasSubstr("\"name\": \"PIN\",\n        \"number\": " + std::to_string(pinNumber) +
                                 ",\n        \"text\": \"4321\""));
  EXPECT_THAT(run.out, HasSubstr("\"text\": \"hunter2\""));
}

// --output writes a new file with mode 0600 and nothing on stdout. It refuses an existing file
// unless --force is given, and it refuses the database path even with --force.
TEST_F(LogExportCommands, ExportOutputIsANewPrivateFileUnlessForced) {
  const std::string out = File("export.csv");
  const TRun first = RunOpen("export", db, {"--format", "csv", "--output", out});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out, "");
  const std::string written = ReadWhole(out);
  // The file must hold exactly what stdout export prints, so --output changes only the
  // destination.
  EXPECT_EQ(written, RunOpen("export", db, {"--format", "csv"}).out);
  struct stat info {};
  ASSERT_EQ(::stat(out.c_str(), &info), 0);
  // The mask drops the file-type bits, leaving only the permission bits.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  const TRun again = RunOpen("export", db, {"--format", "json", "--output", out});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_THAT(again.err, HasSubstr("The file '" + out + "' already exists; give --force to replace it."));
  // The refusal leaves the earlier file untouched.
  EXPECT_EQ(ReadWhole(out), written);

  ::chmod(out.c_str(), 0644);
  // The file was set to 0644 just before this, so 0600 afterwards shows the mode is set again
  // rather than kept.
  const TRun forced = RunOpen("export", db, {"--format", "json", "--output", out, "--force"});
  ASSERT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_THAT(ReadWhole(out), HasSubstr("\"path\": \"/Gmail\""));
  ASSERT_EQ(::stat(out.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  const std::string database = ReadWhole(db);
  // The same path as the database is refused, and the database bytes stay unchanged.
  const TRun overDb = RunOpen("export", db, {"--format", "csv", "--output", db, "--force"});
  EXPECT_EQ(overDb.exitCode, 1);
  EXPECT_THAT(overDb.err, HasSubstr("The export cannot be written over the database file."));
  EXPECT_EQ(ReadWhole(db), database);
}

}  // namespace
}  // namespace corvane
