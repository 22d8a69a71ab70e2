// The write bracket: a change to a shared database takes in what other
// writers saved, finds its items again by identifier, and lets go of the
// lock on every path; a database that is not shared just runs the change.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/session/open.h"
#include "app/session/write_bracket.h"
#include "engine/dbfile.h"
#include "engine/fields.h"
#include "engine/password.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "tests/app/session_test_support.h"

namespace corvane {
namespace {

using namespace corvane::test;

constexpr std::int32_t kTitleNumber = 0;

TPwdPassword& AddRecord(TPwdFolder& folder, const std::string& title) {
  auto* record = static_cast<TPwdPassword*>(folder.Items->AddItem(kItemTypeRecord, false));
  record->Bind()->FieldByNumber(kTitleNumber)->SetAsString(title);
  record->Post();
  return *record;
}

TPwdFolder& AddFolder(TPwdFolder& parent, const std::string& name) {
  auto* folder = static_cast<TPwdFolder*>(parent.Items->AddItem(kItemTypeFolder, false));
  folder->SetName(name);
  folder->Post();
  return *folder;
}

// The titles of the records at the root, sorted.
std::vector<std::string> Titles(TPwdBase& base) {
  std::vector<std::string> titles;
  for (TPwdItem* item : base.Items->Items())
    if (auto* record = dynamic_cast<TPwdPassword*>(item))
      titles.push_back(record->Bind()->FieldByNumber(kTitleNumber)->RevealedText());
  std::sort(titles.begin(), titles.end());
  return titles;
}

std::vector<std::string> FileTitles(const std::string& file) {
  TPwdBase copy;
  copy.FileName = file;
  copy.Open(kTestPassword);
  return Titles(copy);
}

// Another writer opens the file, edits and saves it.
void EditFile(const std::string& file, const std::function<void(TPwdBase&)>& edit) {
  TPwdBase other;
  other.FileName = file;
  other.Open(kTestPassword);
  edit(other);
  other.Save();
  other.Close();
}

// The error `change` raises, with its kind.
template <class TChange>
TError Raised(TChange change) {
  try {
    change();
  } catch (const TError& error) {
    return error;
  }
  ADD_FAILURE() << "no error";
  return TError("");
}

// A database "Shared" with folder "Work" holding record "Mail" and record
// "First" at the root, opened; shared for writing unless told otherwise.
class WriteBracket : public TSessionTest {
 public:
  WriteBracket()
      : base(AddDatabase("CVBase1.dat", "Shared", {}, [](TPwdBase& made) {
          AddRecord(AddFolder(made, "Work"), "Mail");
          AddRecord(made, "First");
        })) {
    const TSecretText password(kTestPassword);
    TOpenOptions options;
    options.password = &password;
    EXPECT_TRUE(OpenDatabase(base, options));
    workId = base.Items->Items().front()->Guid;
    mailId = static_cast<TPwdFolder*>(base.Items->Items().front())->Items->Items().front()->Guid;
  }

  void Share() {
    base.ConcurrentWrite = 1;
    base.Save();
  }
  std::string LockFile() const { return LockFileName(base.FileName); }

  TPwdBase& base;
  TGuid workId;
  TGuid mailId;
};

// Another writer saves record "Other" after the database was read; a record
// "Mine" is then added within the bracket.
void ExpectAnotherWritersSaveKept(WriteBracket& test, bool unsavedChange) {
  test.Share();
  if (unsavedChange) AddRecord(test.base, "Unsaved");
  EditFile(test.base.FileName, [](TPwdBase& other) { AddRecord(other, "Other"); });
  {
    TWriteBracket bracket(test.base);
    EXPECT_TRUE(bracket.TookIn());
    EXPECT_TRUE(FileExists(test.LockFile()));
    AddRecord(bracket.Folder(test.base.Guid), "Mine");
    bracket.Save(/*makeBackup=*/false);
  }
  std::vector<std::string> expected = {"First", "Mine", "Other"};
  if (unsavedChange) expected.push_back("Unsaved");
  EXPECT_EQ(Titles(test.base), expected);
  EXPECT_EQ(FileTitles(test.base.FileName), expected);
  EXPECT_EQ(test.base.Modified, 0);
  EXPECT_FALSE(FileExists(test.LockFile()));
  EXPECT_EQ(test.base.LockCount, 0);
}

TEST_F(WriteBracket, AnUnmodifiedSharedDatabaseIsReadAgainBeforeTheChange) {
  ExpectAnotherWritersSaveKept(*this, /*unsavedChange=*/false);
}

TEST_F(WriteBracket, UnsavedChangesAreMergedWithAnotherWritersSaveBeforeTheChange) {
  ExpectAnotherWritersSaveKept(*this, /*unsavedChange=*/true);
}

TEST_F(WriteBracket, NothingToTakeInLeavesTheDatabaseAsItWas) {
  Share();
  TPwdItem* before = base.FindItem(workId);
  TWriteBracket bracket(base);
  EXPECT_FALSE(bracket.TookIn());
  EXPECT_EQ(&bracket.Folder(workId), before);
}

TEST_F(WriteBracket, ItemsDeletedByAnotherWriterAreFoundGoneAndNothingIsSaved) {
  Share();
  const TGuid firstId = base.Items->Items().back()->Guid;
  EditFile(base.FileName, [&](TPwdBase& other) { other.FindItem(workId)->Delete(); });
  const std::string saved = test::ReadText(base.FileName);
  TWriteBracket bracket(base);
  struct TCase {
    std::function<void()> find;
    std::string message;
  };
  const TCase cases[] = {
      {[&] { bracket.Folder(workId); }, "Folder was deleted by other user."},
      {[&] { bracket.Record(mailId); }, "Record was deleted by other user."},
      {[&] { bracket.Item(mailId); }, "Item was deleted by other user."},
      {[&] { bracket.Folder(firstId); }, "Folder was deleted by other user."},  // a record, not a folder
      {[&] { bracket.Record(base.Guid); }, "Record was deleted by other user."},
  };
  for (const TCase& c : cases) {
    const TError error = Raised(c.find);
    EXPECT_EQ(error.what(), c.message);
    EXPECT_EQ(error.Kind(), TErrorKind::Gone);
  }
  EXPECT_EQ(&bracket.Record(firstId), base.FindItem(firstId));
  EXPECT_EQ(test::ReadText(base.FileName), saved);
}

TEST_F(WriteBracket, ALockHeldByAnotherWriterIsRefusedAsBusyAfterThreeSeconds) {
  Share();
  TPwdBase other;
  other.FileName = base.FileName;
  ASSERT_TRUE(other.AcquireLock(1));
  // The lock file is fresh, not one left behind.
  clock.SetDate(FindFile(LockFile())->LastWriteDate());
  clock.pauses.clear();

  const TError error = Raised([&] { TWriteBracket bracket(base); });

  EXPECT_STREQ(error.what(), "The database 'Shared' is being changed by another user. Try again later.");
  EXPECT_EQ(error.Kind(), TErrorKind::Busy);
  EXPECT_EQ(clock.pauses, std::vector<std::uint32_t>(12, 250));
  EXPECT_EQ(base.LockCount, 0);
  EXPECT_TRUE(FileExists(LockFile()));  // still the other writer's
  other.ReleaseLock(true);
}

TEST_F(WriteBracket, TheLockIsReleasedWhenTheChangeOrTheTakeInFails) {
  Share();
  try {
    TWriteBracket bracket(base);
    bracket.Record(workId);  // a folder: the change stops here
    ADD_FAILURE() << "found";
  } catch (const TError&) {
  }
  EXPECT_FALSE(FileExists(LockFile()));
  EXPECT_EQ(base.LockCount, 0);

  // A save the database cannot read (another master password) keeps the
  // unsaved change and the file as they are.
  AddRecord(base, "Unsaved");
  EditFile(base.FileName, [](TPwdBase& other) { other.Password = "changed"; });
  const std::string saved = test::ReadText(base.FileName);
  EXPECT_EQ(Raised([&] { TWriteBracket bracket(base); }).Kind(), TErrorKind::General);
  EXPECT_FALSE(FileExists(LockFile()));
  EXPECT_EQ(base.LockCount, 0);
  EXPECT_NE(base.Modified, 0);
  EXPECT_EQ(Titles(base), (std::vector<std::string>{"First", "Unsaved"}));
  EXPECT_EQ(test::ReadText(base.FileName), saved);
}

TEST_F(WriteBracket, ASaveMadeMeanwhileByAWriterIgnoringTheLockIsKept) {
  Share();
  TWriteBracket bracket(base);
  AddRecord(bracket.Folder(base.Guid), "Mine");
  EditFile(base.FileName, [](TPwdBase& other) { AddRecord(other, "Other"); });
  bracket.Save(/*makeBackup=*/false);
  EXPECT_TRUE(bracket.TookIn());
  EXPECT_EQ(FileTitles(base.FileName), (std::vector<std::string>{"First", "Mine", "Other"}));
}

TEST_F(WriteBracket, ASharedDatabaseReadOnlyOnlyForABusyFileBecomesWritable) {
  Share();
  base.ReadOnly = 1;  // another program was reading the file when it was opened
  TWriteBracket bracket(base);
  EXPECT_EQ(base.ReadOnly, 0);
  AddRecord(base, "Mine");
  bracket.Save(/*makeBackup=*/false);
  EXPECT_EQ(FileTitles(base.FileName), (std::vector<std::string>{"First", "Mine"}));
}

TEST_F(WriteBracket, WithoutConcurrentWriteTheChangeAndTheSaveRunWithoutALock) {
  {
    TWriteBracket bracket(base);
    EXPECT_FALSE(FileExists(LockFile()));
    EXPECT_EQ(base.LockCount, 0);
    AddRecord(bracket.Folder(base.Guid), "Mine");
    bracket.Save(/*makeBackup=*/true);
    EXPECT_FALSE(bracket.TookIn());
  }
  EXPECT_EQ(FileTitles(base.FileName), (std::vector<std::string>{"First", "Mine"}));
  EXPECT_EQ(BackupFiles().size(), 1u);

  base.ReadOnly = 1;  // another program holds the file
  const TError error = Raised([&] { TWriteBracket bracket(base); });
  EXPECT_STREQ(error.what(), "The database 'Shared' is opened in read only mode and cannot be saved.");
}

}  // namespace
}  // namespace corvane
