// generate, sync and expired as a person runs them.

#include <gmock/gmock.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "engine/base.h"
#include "engine/cipher_registry.h"
#include "engine/dbfile.h"
#include "engine/fields.h"
#include "engine/password.h"
#include "platform/file_system.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "tests/cli/cli_test_support.h"
#include "tests/platform/file_test_support.h"

namespace corvane {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using test::ReadWhole;
using test::TRun;

// Tests generate, sync and expired through the built program. Lines splits output at newlines into
// lines without the newline, with no empty last entry. SyncCommand makes a local database and
// copies it byte for byte as the remote. It then gives each copy one change of its own, so a sync
// has one insert to make in each direction. ExpiredCommand points user and machine registry
// lookups at a file in the test directory, then registers one folder where MakeDatabase writes
// databases whose records expire on given days.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

using GenerateCommand = test::TCliTest;

TEST_F(GenerateCommand, PrintsCountPasswordsOfTheLengthFromTheChosenClasses) {
  const TRun run = Run({"generate", "--length", "40", "--digits", "--count", "3"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.size(), 40u);
    EXPECT_EQ(line.find_first_not_of("0123456789"), std::string::npos) << line;
  }
  // Three distinct values out of 10^40 possible ones; a repeat would point to a fault in the
  // randomness.
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), 3u);
}

TEST_F(GenerateCommand, TemplateAndExcludedCharactersAreHonoured) {
  // The quoted part of the template is copied as written, giving PW, and each 9 gives a digit. The
  // last two of the six characters come from the lowercase class without a, b or c, and the output
  // is 7 bytes with its newline.
  const TRun run = Run({"generate", "--length", "6", "--lower", "--template", "\"PW\"99", "--exclude", "abc"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.out.size(), 7u) << run.out;
  EXPECT_EQ(run.out.substr(0, 2), "PW");
  EXPECT_EQ(run.out.substr(2, 2).find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(run.out.substr(4, 2).find_first_of("abc"), std::string::npos);
}

TEST_F(GenerateCommand, WithoutOptionsUsesTheStoredSettings) {
  const TRun run = Run({"generate"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.size(), 9u) << run.out;  // eight characters by default
}

TEST_F(GenerateCommand, RefusesALengthOrCountOutOfRange) {
  // Zero, too large, overflowing and trailing-junk lengths, and counts of 0 and 1001, are all
  // wrong usage: exit 2, a range message and nothing on standard output.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--length", "0"}, {"--length", "1000"}, {"--length", "99999999999"}, {"--length", "8x"},
           {"--count", "0"}, {"--count", "1001"}}) {
    std::vector<std::string> line = {"generate"};
    line.insert(line.end(), args.begin(), args.end());
    const TRun run = Run(line);
    EXPECT_EQ(run.exitCode, 2) << args[0] << " " << args[1];
    EXPECT_THAT(run.err, HasSubstr("must be a number from 1 to")) << args[1];
    EXPECT_TRUE(run.out.empty());
  }
}

class SyncCommand : public test::TCliTest {
 protected:
  // The copy is taken after Work exists and before Home is made, so both copies are the same
  // database and differ by exactly Home on the local side and the Bank record on the remote side.
  SyncCommand() : local(CreateDatabase("local.cvd")) {
    EXPECT_EQ(RunOpen("mkdir", local, {"Work"}).exitCode, 0);
    std::filesystem::copy_file(local, File("remote.cvd"));
    remote = File("remote.cvd");
    EXPECT_EQ(RunOpen("mkdir", local, {"Home"}).exitCode, 0);
    EXPECT_EQ(RunOpen("add", remote, {"Work", "--field", "Title=Bank"}).exitCode, 0);
  }
  // A recursive listing, compared between the two copies to prove they hold the same items.
  std::string Ls(const std::string& db) { return RunOpen("ls", db, {"-R"}).out; }

  std::string local;
  std::string remote;
};

TEST_F(SyncCommand, TwoWayGivesBothCopiesBothChangesAndPrintsTheReport) {
  // Each side reports one insert, the other copy's change, and afterwards both listings are equal.
  const TRun run = RunOpen("sync", local, {remote});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "Local database 'Test' has been synchronized.\nItems inserted:\t1\nItems updated:\t0\n"
            "Items deleted:\t0\nAccess denied:\t0\n\n\nRemote database 'Test' has been synchronized.\n"
            "Items inserted:\t1\nItems updated:\t0\nItems deleted:\t0\nAccess denied:\t0\n");
  EXPECT_EQ(Ls(local), Ls(remote));
  EXPECT_THAT(Ls(remote), HasSubstr("Home/"));
}

TEST_F(SyncCommand, OneWayLeavesTheRemoteFileAsItWas) {
  // With --one-way the remote's bytes must stay the same and no remote report is printed, while
  // local still gains Bank.
  const std::string remoteBytes = ReadWhole(remote);
  const TRun run = RunOpen("sync", local, {remote, "--one-way"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, ::testing::Not(HasSubstr("Remote database")));
  EXPECT_THAT(Ls(local), HasSubstr("Work/Bank"));
  EXPECT_EQ(ReadWhole(remote), remoteBytes);
}

TEST_F(SyncCommand, ARemoteWithAnotherPasswordTakesTheNextLineAndAForeignDatabaseFails) {
  // Changes the remote's password from secret to other; the sync then reads the remote's password
  // from the next input line.
  ASSERT_EQ(Run({"passwd", remote, "--password-stdin"}, "secret\nother\n").exitCode, 0);
  TRun run = RunOpen("sync", local, {remote, "--one-way"}, "other\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(Ls(local), HasSubstr("Work/Bank"));

  // Created separately, so it shares no origin with local and the sync fails with exit 1.
  const std::string foreign = CreateDatabase("foreign.cvd");
  run = RunOpen("sync", local, {foreign});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr("not copies of the same database"));
}

class ExpiredCommand : public test::TCliTest {
 protected:
  ExpiredCommand() {
    CreateFolder(folder);
    // Folder1 with Count 1 registers the test's folder as the only place expired searches.
    TRegKey folders = TRegKey::Create(THive::CurrentUser, "Software\\Corvane\\DBFolders");
    folders.SetString("Folder1", folder);
    folders.SetDWord("Count", 1);
  }

  // A database whose records expire on the given days (date serials).
  void MakeDatabase(const std::string& file, const std::string& name, const std::vector<double>& expiries) {
    // Uses the first registered algorithm; each record gets its expiry date through the field of
    // kind kExpires and is then posted.
    auto base = CreateDatabaseFile(folder + "/" + file, name, "", "secret", std::string(1, AllAlgorithms()[0]));
    for (double expires : expiries) {
      auto* record = static_cast<TPwdPassword*>(base->Items->AddItem(kItemTypeRecord, false));
      record->Bind()->FieldByKind(kKindExpires)->SetAsDate(expires);
      record->Post();
    }
    base->Save();
    base->Close();
  }

  std::string folder = File("bases");
  test::TScopedEnv userRegistry{"CORVANE_USER_REGISTRY", File(".registry.sqlite")};
  test::TScopedEnv machineRegistry{"CORVANE_MACHINE_REGISTRY", File(".registry.sqlite")};
};

TEST_F(ExpiredCommand, ListsTheDatabasesWithExpiredRecordsAndSaysWhenThereAreNone) {
  MakeDatabase("CVBase1.dat", "Fresh", {});
  TRun run = Run({"expired"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "No database has expired records.\n");

  // 40000 is in 2009; 80000 in 2119.
  MakeDatabase("CVBase2.dat", "Old", {40000, 40001, 80000});
  run = Run({"expired"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Two of Old's three dates have passed, so it counts 2; Fresh has no records and stays off the
  // list.
  EXPECT_THAT(run.out, HasSubstr("Old (expired records: 2)"));
  EXPECT_THAT(run.out, Not(HasSubstr("Fresh")));
}

}  // namespace
}  // namespace corvane
