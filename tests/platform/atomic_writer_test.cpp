/*
 * Checks that TAtomicWriter writes into a temporary file beside the target and only replaces the
 * target on Commit, removing the temporary file when Commit is never reached. A replaced file
 * keeps its mode, a new one is made private, and Commit can close a handle the caller still holds
 * and hand back the saved file locked against other writers. Links owned by the user are followed
 * to the real file and stay links, while foreign links, folders, pipes and devices are refused
 * with a message naming the target, leaving the folder's names unchanged.
 */
#include "platform/atomic_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/file_system.h"
#include "tests/platform/file_test_support.h"
#include "tests/platform/ipc_test_support.h"

namespace corvane {

namespace {

using test::ModeOf;
using test::ReadText;
using test::TTempFolder;
using test::WriteText;

// Lists only the direct entries of the folder, so a leftover temporary file shows up as an extra
// name.
std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Reports whether a writing open succeeds, treating a TError from TFile::Open as refusal; used to
// see whether a saved file is still locked.
bool CanOpenForWriting(const std::string& path) {
  try {
    TFile::Open(path, TFile::TMode::kWrite);
    return true;
  } catch (const TError&) {
    return false;
  }
}

}  // namespace

class AtomicWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    // The target starts with known content and mode 0640, so the tests can tell whether a commit
    // kept the mode or replaced the content.
    WriteText(target_, "old content");
    ::chmod(target_.c_str(), 0640);
  }
  TTempFolder folder_;
  // Members are initialised in declaration order, so folder_ exists before the target path is
  // built from it.
  std::string target_ = folder_ / "CVBase1.dat";
};

TEST_F(AtomicWriter, WithoutCommitTheTargetStaysAndTheTemporaryFileGoes) {
  {
    TAtomicWriter writer(target_);
    writer.File().Write("half a new datab");
    // While the writer lives there are two names, the target and its temporary file.
    EXPECT_EQ(NamesIn(folder_.Path()).size(), 2u);
  }
  EXPECT_EQ(ReadText(target_), "old content");
  EXPECT_EQ(NamesIn(folder_.Path()), std::set<std::string>{"CVBase1.dat"});
}

TEST_F(AtomicWriter, CommitReplacesContentKeepingTheModeAndHandsBackTheLockedFile) {
  TFile held = TFile::Open(target_, TFile::TMode::kWrite);
  TFile saved;
  {
    TAtomicWriter writer(target_, /*lock=*/true);
    writer.File().Write("new content");
    // Commit closes the handle passed to it before replacing the file, and with lock set it
    // returns the new file still open.
    saved = writer.Commit(&held);
  }
  EXPECT_FALSE(held.IsOpen());
  EXPECT_EQ(ReadText(target_), "new content");
  EXPECT_EQ(ModeOf(target_), 0640u);
  EXPECT_EQ(NamesIn(folder_.Path()), std::set<std::string>{"CVBase1.dat"});

  EXPECT_EQ(saved.Path(), target_);
  // The returned file is the same file object now at the target path, and it keeps other writers
  // out until it is closed.
  EXPECT_EQ(saved.Info().objectId, GetFileInfo(target_).objectId);
  EXPECT_FALSE(CanOpenForWriting(target_));
  saved.Close();
  EXPECT_TRUE(CanOpenForWriting(target_));
}

TEST_F(AtomicWriter, ANewTargetIsPrivateToItsOwner) {
  std::string fresh = folder_ / "CVBase2.dat";
  TAtomicWriter writer(fresh);
  writer.File().Write("first save");
  writer.Commit().Close();
  EXPECT_EQ(ReadText(fresh), "first save");
  // A target that did not exist gets mode 0600.
  EXPECT_EQ(ModeOf(fresh), 0600u);
}

TEST_F(AtomicWriter, ASymbolicLinkIsFollowedAndStaysALink) {
  std::string realFolder = folder_ / "real";
  std::filesystem::create_directory(realFolder);
  std::string real = realFolder + "/db.dat";
  WriteText(real, "old content");
  ::chmod(real.c_str(), 0604);
  std::string link = folder_ / "link.dat";
  // The link target is relative, so it is resolved against the link's own folder rather than the
  // working directory.
  ASSERT_EQ(::symlink("real/db.dat", link.c_str()), 0);  // relative to the link's folder

  TAtomicWriter writer(link);
  // Target reports the resolved real path; the temporary file is made in the real file's folder
  // and is gone after commit.
  EXPECT_EQ(writer.Target(), real);
  writer.File().Write("through the link");
  writer.Commit();

  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadText(real), "through the link");
  EXPECT_EQ(ModeOf(real), 0604u);
  EXPECT_EQ(NamesIn(realFolder), std::set<std::string>{"db.dat"});
}

TEST_F(AtomicWriter, ATargetHeldByAnotherWriterIsNotReplaced) {
  TFile other = TFile::Open(target_, TFile::TMode::kWrite);
  auto commitRefused = [&] {
    TAtomicWriter writer(target_);
    writer.File().Write("new content");
    try {
      writer.Commit();
      return std::string("(replaced)");
    } catch (const TError& e) {
      return std::string(e.what());
    }
  };
  // The error text is the target line and the reason, joined by a carriage return.
  EXPECT_EQ(commitRefused(), "Cannot replace file: " + target_ + "\rThe file is in use by another writer.");
  // The same attempt from another process must be refused too: the lambda exits with 1 only if it
  // managed to replace the file.
  EXPECT_EQ(test::TChildProcess([&] { return commitRefused() == "(replaced)" ? 1 : 0; }).ExitCode(), 0);
  EXPECT_EQ(ReadText(target_), "old content");

  other.Close();
  // Once the other writer closes its handle, the same commit succeeds.
  EXPECT_EQ(commitRefused(), "(replaced)");
  EXPECT_EQ(ReadText(target_), "new content");
}

TEST_F(AtomicWriter, ATargetThatChangedIntoAFolderOrAForeignLinkIsNotReplacedAtCommit) {
  // The writer is created while the target is still an ordinary file, and the target is changed
  // only afterwards, so these cases exercise the check made at commit time.
  auto commitAfter = [&](auto change) {
    WriteText(target_, "old content");
    TAtomicWriter writer(target_);
    writer.File().Write("data");
    change();
    std::string error;
    try {
      writer.Commit();
    } catch (const TError& e) {
      error = e.what();
    }
    return error;
  };
  std::string elsewhere = folder_ / "elsewhere.dat";
  WriteText(elsewhere, "someone else's");
  EXPECT_EQ(commitAfter([&] {
              std::filesystem::remove(target_);
              ASSERT_EQ(::symlink(elsewhere.c_str(), target_.c_str()), 0);
            }),
            "Cannot replace file: " + target_ + "\rThe name is a symbolic link, which is not followed here.");
  EXPECT_EQ(ReadText(elsewhere), "someone else's");
  // The planted link is removed so the next case can write a fresh target.
  std::filesystem::remove(target_);

  EXPECT_EQ(commitAfter([&] {
              std::filesystem::remove(target_);
              std::filesystem::create_directory(target_);
            }),
            "Cannot replace file: " + target_ + "\rThe name is not a regular file (a folder, device or pipe).");
  // Both refused commits removed their temporary files; only the folder at the target's name and
  // the other file remain.
  EXPECT_EQ(NamesIn(folder_.Path()), (std::set<std::string>{"CVBase1.dat", "elsewhere.dat"}));
  // The constructor itself throws when the target's folder does not exist.
  EXPECT_THROW(TAtomicWriter(folder_ / "missing/x.dat"), TError);
}

// What may lie at a name before it is replaced. The user's own links are
// followed; anything else that is not a regular file is refused before a
// temporary file is made, and what was there stays as it was.
TEST_F(AtomicWriter, HostileTargetsAreRefusedAndLeftAsTheyWere) {
  const std::string kForeignLink =
      "The name is a symbolic link that belongs to another user, which is not followed.";
  const std::string kNotRegular = "The name is not a regular file (a folder, device or pipe).";
  // A user id other than the test's, used as the owner of planted links.
  const uid_t kOtherUser = 65534;
  struct TCase {
    const char* what;
    bool foreign;      // needs a link owned by another user (root only)
    std::string path;  // the target; made by `plant`
    std::function<void(const std::string&)> plant;
    std::string reason;  // empty: replaced, through the user's own link
  };
  std::string victim = folder_ / "victim.dat";
  auto link = [&](const std::string& to, bool foreign) {
    return [to, foreign, kOtherUser](const std::string& at) {
      ASSERT_EQ(::symlink(to.c_str(), at.c_str()), 0);
      // Changing a link's owner needs root, so the foreign cases are skipped for other users.
      if (foreign) ASSERT_EQ(::lchown(at.c_str(), kOtherUser, kOtherUser), 0);
    };
  };
  std::vector<TCase> cases = {
      {"foreign live link", true, folder_ / "t1", link(victim, true), kForeignLink},
      {"foreign dangling link", true, folder_ / "t2", link(folder_ / "planted.dat", true), kForeignLink},
      {"pipe", false, folder_ / "t3", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
       kNotRegular},
      {"folder", false, folder_ / "t4", [](const std::string& at) { std::filesystem::create_directory(at); },
       kNotRegular},
      {"device", false, "/dev/null", [](const std::string&) {}, kNotRegular},
      {"own dangling link", false, folder_ / "t5", link(folder_ / "made.dat", false), ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.foreign && ::geteuid() != 0) continue;  // only root can give a link to another user
    // The victim is rewritten for every case, so a refused case that still wrote through to it
    // would be caught.
    WriteText(victim, "victim's content");
    c.plant(c.path);
    // The names before the attempt; a refused case must leave exactly these, without a temporary
    // file.
    auto before = NamesIn(folder_.Path());
    std::string error;
    try {
      TAtomicWriter writer(c.path);
      writer.File().Write("new content");
      writer.Commit();
    } catch (const TError& e) {
      error = e.what();
    }
    EXPECT_EQ(ReadText(victim), "victim's content");
    // The only accepted case writes through the user's own dangling link, creating the file it
    // points to while the name stays a link.
    if (c.reason.empty()) {
      EXPECT_EQ(error, "");
      EXPECT_TRUE(std::filesystem::is_symlink(c.path));
      EXPECT_EQ(ReadText(folder_ / "made.dat"), "new content");
      continue;
    }
    EXPECT_EQ(error, "Cannot replace file: " + c.path + "\r" + c.reason);
    EXPECT_EQ(NamesIn(folder_.Path()), before);
    // No refused case may create the file a foreign dangling link points to.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "planted.dat"));
  }
  // /dev/null must still be a character device, proving the refused case did not replace it.
  struct stat st{};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

}  // namespace corvane
