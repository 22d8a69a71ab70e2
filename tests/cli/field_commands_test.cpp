// fields and fields-edit on a real database file.

#include <gmock/gmock.h>

#include "engine/base.h"
#include "engine/users.h"
#include "tests/cli/cli_test_support.h"

namespace corvane {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using test::ReadWhole;
using test::TRun;

// Tests the fields and fields-edit commands end to end against a database the fixture creates,
// holding a Work folder with one record whose Title, Account, URL and Password are set. Each test
// reads the structure as text or JSON, feeds a JSON description to fields-edit, then checks the
// structure, the record's shown values or the file's bytes. FieldsJson, Edit and Show go through
// RunOpen, which supplies the master password. AddUser instead opens the file itself with
// "secret", so that later runs can log in under a user name with chosen rights.
class FieldCommands : public test::TCliTest {
 protected:
  FieldCommands() : db(CreateDatabase()) {
    // Work must exist first, because the add below places its record in that folder.
    EXPECT_EQ(RunOpen("mkdir", db, {"Work"}).exitCode, 0);
    // --ask-field takes the Password value from the input line "hunter2", keeping it off the
    // command line; the listing tests later check that this value never leaks into the structure
    // JSON.
    const TRun add = RunOpen("add", db,
                             {"Work", "--field", "Title=Gmail", "--field", "Account=12abc", "--field", "URL=mail.com",
                              "--ask-field", "Password"},
                             "hunter2\n");
    EXPECT_EQ(add.exitCode, 0) << add.err;
  }

  // Defaults to the root; a failed run is recorded as a test failure, but its output is still
  // returned.
  std::string FieldsJson(const std::string& folder = "/") {
    const TRun run = RunOpen("fields", db, {folder, "--json"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  }

  // Runs fields-edit with `json` after the master password.
  TRun Edit(const std::string& folder, const std::string& json, std::vector<std::string> options = {}) {
    // The folder becomes the first positional argument ahead of any options; options is a copy, so
    // the caller's vector is untouched.
    options.insert(options.begin(), folder);
    return RunOpen("fields-edit", db, options, json);
  }

  std::string Show(const std::string& record) {
    const TRun run = RunOpen("show", db, {record, "--show-password"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  }

  // Adds a user with `rights` and the password "userpw".
  void AddUser(const std::string& name, const std::string& rights) {
    // Goes through the engine rather than the program, then marks the base modified and saves, so
    // the next run of the program sees the new user.
    TPwdBase base;
    base.FileName = db;
    base.Open("secret");
    auto user = std::make_unique<TPwdBaseUser>();
    user->SetName(name);
    user->SetPassword("userpw");
    user->SetRights(rights);
    user->SetGuid(TGuid::Create());
    base.Users->Add(std::move(user));
    base.SetModified(true);
    base.Save();
  }

  // Path of the database file from CreateDatabase, shared by every run in the test.
  std::string db;
};

// A description with the root's fields, where `fields` replaces the list.
std::string Description(const std::string& fields, const std::string& sections = R"(["General", "Advanced"])") {
  // For example, Description(R"({"number": 0})") yields {"sections": ["General", "Advanced"],
  // "fields": [{"number": 0}]}.
  return R"({"sections": )" + sections + R"(, "fields": [)" + fields + "]}";
}

// The ten built-in field numbers in the record editor's order 0 1 2 3 8 5 6 9 7 4, each given by
// number alone. The first entry plus its separator is 15 characters, so kBuiltIn.substr(15) drops
// field 0 and lets a test supply its own entry for it.
const std::string kBuiltIn =
    R"({"number": 0}, {"number": 1}, {"number": 2}, {"number": 3}, {"number": 8}, {"number": 5}, )"
    R"({"number": 6}, {"number": 9}, {"number": 7}, {"number": 4})";

// Number 8 sits at position 4 because it comes fifth in that order, and Created shows column 6
// against position 5, so position and column are listed separately. Work has no structure of its
// own, so its listing is the root's behind one "Inherited from" line.
TEST_F(FieldCommands, FieldsListsTheStructureInTheRecordEditorsOrder) {
  const TRun root = RunOpen("fields", db);
  ASSERT_EQ(root.exitCode, 0) << root.err;
  EXPECT_THAT(root.out, StartsWith("Number\tName\tType\tKind\tSection\tPosition\tColumn\n"
                                   "0\tTitle\tString\tRegular string\tGeneral\t0\t0\n"
                                   "1\tUser name\tString\tRegular string\tGeneral\t1\t1\n"));
  EXPECT_THAT(root.out, HasSubstr("8\tPassword\tString\tPassword field\tGeneral\t4\t4\n"
                                  "5\tCreated\tDate\tCreation date of record\tAdvanced\t5\t6\n"));
  const TRun work = RunOpen("fields", db, {"Work"});
  EXPECT_EQ(work.out, "Inherited from: /\n" + root.out);

  const std::string json = FieldsJson("Work");
  EXPECT_THAT(json, HasSubstr("\"folder\": \"/Work\",\n  \"structureOf\": \"/\""));
  EXPECT_THAT(json, HasSubstr("\"number\": 8,\n      \"name\": \"Password\",\n      \"type\": \"String\",\n"
                              "      \"kind\": \"Password field\",\n      \"section\": 0,\n      \"position\": 4,\n"
                              "      \"column\": 4,\n      \"columnVisible\": true,"));
  EXPECT_THAT(json, Not(HasSubstr("hunter2")));
}

TEST_F(FieldCommands, TheJsonOfFieldsFedBackChangesNothing) {
  ASSERT_EQ(Edit("/", Description(kBuiltIn)).exitCode, 0);  // numbers alone keep every field as it is
  // The snapshot is taken after the order is set, so the comparison covers only a round trip of
  // fields' own JSON: no output, identical JSON and unchanged record values.
  const std::string before = FieldsJson();
  const TRun edit = Edit("/", before);
  ASSERT_EQ(edit.exitCode, 0) << edit.err;
  EXPECT_EQ(edit.out, "");
  EXPECT_EQ(FieldsJson(), before);
  EXPECT_THAT(Show("Work/Gmail"), HasSubstr("Account: 12abc\nURL: mail.com\nPassword: hunter2\n"));
}

// The list leaves out number 3 (URL), which deletes that field and its value. It retypes Account
// to Integer, which turns the stored "12abc" into "12". It adds Colour, which has no number and so
// is placed by name at position 4, after 0, 1, 2 and 8. The empty predefined value is dropped, and
// the default "Blue" is kept as given.
TEST_F(FieldCommands, AnEditRenamesDeletesAddsRetypesAndRenamesSections) {
  const std::string fields =
      R"({"number": 0}, {"number": 1, "name": "Login"}, {"number": 2, "type": "Integer"}, {"number": 8}, )"
      R"({"name": "Colour", "kind": "Predefined values", "predefinedValues": ["red", "", "blue"], )"
      R"( "defaultValue": "Blue"}, )"
      R"({"number": 5}, {"number": 6}, {"number": 9}, {"number": 7}, {"number": 4, "section": "Notes"})";
  const TRun edit = Edit("/", Description(fields, R"(["Main", "Notes"])"));
  ASSERT_EQ(edit.exitCode, 0) << edit.err;

  const std::string json = FieldsJson();
  EXPECT_THAT(json, HasSubstr("\"sections\": [\n    \"Main\",\n    \"Notes\"\n  ]"));
  EXPECT_THAT(json, HasSubstr("\"name\": \"Colour\",\n      \"type\": \"String\",\n"
                              "      \"kind\": \"Predefined values\",\n      \"section\": 0,\n      \"position\": 4,"));
  EXPECT_THAT(json, HasSubstr("\"defaultValue\": \"Blue\",\n      \"predefinedValues\": [\n        \"red\",\n"
                              "        \"blue\"\n      ]"));
  EXPECT_THAT(json, Not(HasSubstr("\"URL\"")));
  const std::string shown = Show("Work/Gmail");
  // User name, now Login, was never filled in, so it shows empty.
  EXPECT_THAT(shown, HasSubstr("Login: \nAccount: 12\nPassword: hunter2\n"));
  EXPECT_THAT(shown, Not(HasSubstr("mail.com")));
}

// With no terminal and no choice given, the edit fails with exit 1 and leaves the file unchanged;
// the root is named by the database name, Test. Giving both choices is wrong usage, exit 2.
TEST_F(FieldCommands, AnInheritingFolderNeedsTheChoiceMade) {
  const std::string before = ReadWhole(db);
  // Replaces field 0's entry with one that renames it and keeps the other nine by number.
  const std::string renamed = Description(R"({"number": 0, "name": "Service"}, )" + kBuiltIn.substr(15));
  const TRun unasked = Edit("Work", renamed);
  EXPECT_EQ(unasked.exitCode, 1);
  EXPECT_THAT(unasked.err, HasSubstr("This folder inherits fields structure from its parent (Test).\n"));
  EXPECT_THAT(unasked.err, HasSubstr("There is no terminal to ask; give --independent or --edit-parent."));
  EXPECT_EQ(ReadWhole(db), before);
  EXPECT_EQ(Edit("Work", renamed, {"--independent", "--edit-parent"}).exitCode, 2);

  const TRun independent = Edit("Work", renamed, {"--independent"});
  ASSERT_EQ(independent.exitCode, 0) << independent.err;
  // --independent gives Work its own structure and leaves the root alone, yet the record keeps its
  // value under the new name.
  EXPECT_THAT(FieldsJson("Work"), HasSubstr("\"structureOf\": \"/Work\""));
  EXPECT_THAT(FieldsJson("Work"), HasSubstr("\"name\": \"Service\""));
  EXPECT_THAT(FieldsJson("/"), Not(HasSubstr("Service")));
  EXPECT_THAT(Show("Work/Gmail"), HasSubstr("Service: Gmail\n"));

  ASSERT_EQ(RunOpen("mkdir", db, {"Home"}).exitCode, 0);
  // Home is new and inherits too; --edit-parent writes the rename into the root instead.
  const TRun parent = Edit("Home", renamed, {"--edit-parent"});
  ASSERT_EQ(parent.exitCode, 0) << parent.err;
  EXPECT_THAT(FieldsJson("/"), HasSubstr("\"name\": \"Service\""));
}

// Each case must fail with exit 1 and its message, and after every case the file's bytes must
// still match the snapshot.
TEST_F(FieldCommands, RefusedEditsLeaveTheDatabaseAsItWas) {
  const std::string before = ReadWhole(db);
  struct TCase {
    std::string folder;
    std::string json;
    int exitCode;
    std::string message;
  };
  // The first input is 12 characters, so the parser reports the end at column 13. A list holding
  // only field 0 deletes the rest, and Modified refuses deletion first. Field numbering in
  // messages counts entries from 1, so the third entry, number 2, is "Field 3 (Account)". The last
  // input is one byte over 1 << 20.
  const TCase cases[] = {
      {"/", "{\"fields\": [", 1, "The JSON input is not valid: unexpected end (line 1, column 13)."},
      {"/", "", 1, "The JSON input is not valid: unexpected end (line 1, column 1)."},
      {"/", R"({"field": []})", 1, "The fields description is not valid: the description has no member \"field\"."},
      {"/", Description(R"({"number": 0, "colour": 1})"), 1, "a field has no member \"colour\""},
      {"/", Description(R"({"type": "Integer"})"), 1, "a new field needs a \"name\""},
      {"/", Description(R"({"number": 0, "type": "Text"})"), 1, "\"type\" does not name one: Text"},
      {"/", Description(kBuiltIn, R"(["General", " "])"), 1, "Please enter section name."},
      {"/", Description(R"({"number": 0}, {"number": 1}, {"number": 2, "type": "Date", "defaultValue": "soon"})"), 1,
       "Field 3 (Account):\nInvalid field value."},
      {"/", Description(R"({"number": 0})"), 1, "The field 'Modified' is filled in by the program and cannot be deleted."},
      {"/", Description(R"({"number": 55})"), 1, "Field 1:\nThe structure has no field number 55."},
      {"Nowhere", Description(kBuiltIn), 1, "The folder 'Nowhere' does not exist."},
      {"/", std::string((1 << 20) + 1, ' '), 1, "The fields description is larger than 1048576 bytes."},
  };
  for (const TCase& c : cases) {
    // Labels any failure with the message the case expects.
    SCOPED_TRACE(c.message);
    const TRun run = Edit(c.folder, c.json);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_THAT(run.err, HasSubstr(c.message));
  }
  // A --file that does not exist fails and names the path.
  const TRun missing = Edit("/", "", {"--file", File("missing.json")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_THAT(missing.err, HasSubstr("missing.json"));
  EXPECT_EQ(ReadWhole(db), before);
}

// The JSON is read from the file when --file is given and otherwise from the input after the
// master and user passwords. Boss's rights include the A that Clerk's lack in the test below.
TEST_F(FieldCommands, TheDescriptionComesFromAFileOrAfterThePasswords) {
  const std::string path = File("fields.json");
  std::ofstream(path) << Description(R"({"number": 0, "name": "Service"}, )" + kBuiltIn.substr(15));
  AddUser("Boss", "AIUDVM");
  const TRun boss = Run({"fields-edit", db, "/", "--file", path, "--password-stdin", "--user", "Boss"},
                        "secret\nuserpw\n");
  ASSERT_EQ(boss.exitCode, 0) << boss.err;
  EXPECT_THAT(FieldsJson(), HasSubstr("\"name\": \"Service\""));

  const std::string json = Description(R"({"number": 0, "name": "Title"}, )" + kBuiltIn.substr(15));
  // Without --file, the description follows the two password lines on the same input.
  const TRun afterUser = Run({"fields-edit", db, "/", "--password-stdin", "--user", "Boss"}, "secret\nuserpw\n" + json);
  ASSERT_EQ(afterUser.exitCode, 0) << afterUser.err;
  EXPECT_THAT(FieldsJson(), HasSubstr("\"name\": \"Title\""));
}

// A user without the right, a wrong password and a file held open elsewhere each fail with exit 1
// and leave the bytes unchanged.
TEST_F(FieldCommands, EditingNeedsTheAdministratorRightAWritableFileAndThePassword) {
  AddUser("Clerk", "IUDVM");
  const std::string json = Description(kBuiltIn);
  const std::string before = ReadWhole(db);
  const TRun clerk = Run({"fields-edit", db, "/", "--password-stdin", "--user", "Clerk"}, "secret\nuserpw\n" + json);
  EXPECT_EQ(clerk.exitCode, 1);
  EXPECT_THAT(clerk.err, HasSubstr("Access denied."));
  const TRun wrong = Run({"fields-edit", db, "/", "--password-stdin"}, "wrong\n" + json);
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_THAT(wrong.err, HasSubstr("The password is incorrect."));
  {
    // holder keeps the file open until the block ends, so the edit can only open it read-only and
    // must refuse.
    TPwdBase holder;
    holder.FileName = db;
    holder.Open("secret");
    const TRun held = Edit("/", json);
    EXPECT_EQ(held.exitCode, 1);
    EXPECT_THAT(held.err, HasSubstr("could only be opened read-only"));
  }
  EXPECT_EQ(ReadWhole(db), before);
  // Reading the structure needs no right beyond opening.
  EXPECT_EQ(Run({"fields", db, "--password-stdin", "--user", "Clerk"}, "secret\nuserpw\n").exitCode, 0);
}

}  // namespace
}  // namespace corvane
