// Names from a database on the terminal: control characters are made
// visible in plain output and kept exact in --json; and the folder names
// that rename and mkdir refuse.

#include <gmock/gmock.h>

#include "engine/attachments_list.h"
#include "engine/base.h"
#include "engine/folder.h"
#include "tests/cli/cli_test_support.h"

namespace corvane::test {
namespace {

using ::testing::HasSubstr;

class ShownNamesTest : public TCliTest {
 protected:
  // Each test gets a fresh database file.
  ShownNamesTest() : db_(CreateDatabase()) {}

  // Stores names that escape sequences and line breaks, as a hostile
  // database file could hold them.
  void StoreHostileNames() {
    // A folder, a record and an attachment are made through the CLI first. Their names are then
    // overwritten through the engine with values the CLI itself would not accept.
    EXPECT_EQ(RunOpen("mkdir", db_, {"Work"}).exitCode, 0);
    EXPECT_EQ(RunOpen("add", db_, {"Work", "--field", "Title=Mail"}).exitCode, 0);
    std::ofstream(File("a.txt")) << "x";
    EXPECT_EQ(RunOpen("attach", db_, {"Work/Mail", File("a.txt")}).exitCode, 0);
    auto base = std::make_unique<TPwdBase>();
    base->FileName = db_;
    base->Open("secret");
    base->Name = "Team\x1b]0;owned\x07";
    // Work is the root's only item, Mail the folder's only record and a.txt its only attachment,
    // so index 0 finds each.
    auto& folder = static_cast<TPwdFolder&>(*(*base->Items)[0]);
    folder.Name = "Wo\x1b[2Jrk";
    auto& record = static_cast<TPwdPassword&>(*(*folder.Items)[0]);
    (*record.Files)[0]->FileName = "a\nfake.txt";
    base->SetModified(true);
    base->Save();
  }

  std::string db_;
};

// Plain output shows control characters as escapes such as \e, \x07 and \n, and no raw ESC or BEL
// byte reaches stdout. --json keeps the exact text using JSON escapes.
TEST_F(ShownNamesTest, ControlCharactersAreVisibleOnTheTerminalAndExactInJson) {
  StoreHostileNames();
  const struct {
    std::vector<std::string> args;
    std::string shown;
  } cases[] = {
      {{"info", db_}, "Name: Team\\e]0;owned\\x07\n"},
      {{"ls", db_, "-R", "--password-stdin"}, "Wo\\e[2Jrk/\n"},
      {{"attachments", db_, "Wo\x1b[2Jrk/Mail", "--password-stdin"}, "a\\nfake.txt\t1\t"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    // Every case gets the master password on standard input.
    const TRun run = Run(c.args, "secret\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr(c.shown));
    EXPECT_EQ(run.out.find_first_of("\x1b\x07"), std::string::npos);
  }
  EXPECT_THAT(RunOpen("ls", db_, {"--json"}).out, HasSubstr("\"name\": \"Wo\\u001b[2Jrk\""));
  EXPECT_THAT(RunOpen("attachments", db_, {"Wo\x1b[2Jrk/Mail", "--json"}).out, HasSubstr("\"a\\nfake.txt\""));
}

// rename and mkdir refuse names that a path could not address, and an empty name has its own
// message. The final ls shows nothing was created or renamed.
TEST_F(ShownNamesTest, FolderNamesNoPathCouldReachAreRefused) {
  ASSERT_EQ(RunOpen("mkdir", db_, {"Work"}).exitCode, 0);
  const std::string unreachable =
      "A folder cannot be named \".\" or \"..\", and its name cannot hold \"/\" or control characters.";
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"rename", "Work", ".."}, unreachable},
      {{"rename", "Work", "."}, unreachable},
      {{"rename", "Work", "a/b"}, unreachable},
      {{"rename", "Work", "bell\x07"}, unreachable},
      {{"rename", "Work", ""}, "Folder name cannot be empty."},
      {{"mkdir", "Work/../x"}, unreachable},
      {{"mkdir", "./x"}, unreachable},
      {{"mkdir", "Tab\there"}, unreachable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    // The first element is the command, and the rest are its arguments after the database path.
    std::vector<std::string> args(c.args.begin() + 1, c.args.end());
    const TRun run = RunOpen(c.args[0], db_, args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "corvane-cli: " + c.error + "\n");
  }
  EXPECT_EQ(RunOpen("ls", db_, {"-R"}).out, "Work/\n");
}

}  // namespace
}  // namespace corvane::test
