/*
 * Checks TFile: the writer lock that shuts out a second writer in this or another process while
 * readers can still open, the create modes, open errors, which kinds of name may be opened, and
 * reading, writing, seeking, sizing, info and temporary files. Cross-process cases fork through
 * TChildProcess and read the child's exit code, kOpened or kRefused, from TryOpen. TSignalPipe
 * makes the parent wait until a child holds its lock. FileSharing gives each test a fresh folder
 * with one eight-byte database file.
 */
#include "platform/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/error.h"
#include "tests/platform/file_test_support.h"
#include "tests/platform/ipc_test_support.h"
#include "tests/support/error_of.h"

namespace corvane {

namespace {

using TMode = TFile::TMode;
using test::ReadText;
using test::TTempFolder;
using test::WriteText;
using test::TChildProcess;

// Child process exit codes.
constexpr int kOpened = 0;
// Exit code when TFile::Open throws TError; other exceptions are not caught.
constexpr int kRefused = 1;

// The file is closed when the try block ends, so a probe never keeps a lock that would change the
// next probe's result.
int TryOpen(const std::string& path, TMode mode) {
  try {
    TFile file = TFile::Open(path, mode);
    return kOpened;
  } catch (const TError&) {
    return kRefused;
  }
}

using test::ErrorOf;

// Copies the text's bytes for the byte-vector overload of Write.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A one-way signal between a parent and a forked child.
class TSignalPipe {
 public:
  // A failed pipe only records a test failure; fds_ then stays -1, so Send writes nothing and Wait
  // returns false.
  TSignalPipe() {
    if (::pipe(fds_.data()) != 0) ADD_FAILURE() << "pipe failed";
  }
  ~TSignalPipe() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  void Send() { [[maybe_unused]] auto n = ::write(fds_[1], "x", 1); }
  // Returns true only when one byte was read; the parent calls it after the fork so it waits for
  // the child's Send.
  bool Wait() {
    char c = 0;
    return ::read(fds_[0], &c, 1) == 1;
  }

 private:
  // Read end first and write end second, as pipe fills them; the destructor closes both.
  std::array<int, 2> fds_{-1, -1};
};

}  // namespace

class FileSharing : public ::testing::Test {
 protected:
  // Every test starts from the eight bytes of "database".
  void SetUp() override { WriteText(path_, "database"); }
  TTempFolder folder_;
  // Declared after folder_, so the folder exists when the path is built from it.
  std::string path_ = folder_ / "CVBase1.dat";
};

TEST_F(FileSharing, WriterShutsOutSecondWriterInSameProcessButNotReaders) {
  TFile writer = TFile::Open(path_, TMode::kWrite);

  // kCreate is refused before it truncates, as the check after the loop shows.
  for (TMode mode : {TMode::kWrite, TMode::kCreate}) {
    std::string error = ErrorOf([&] { TFile::Open(path_, mode); });
    EXPECT_EQ(error, "Cannot open file: " + path_ + "\rThe file is in use by another writer.");
  }
  // A refused create must not have emptied the writer's file.
  EXPECT_EQ(ReadText(path_), "database");

  TFile reader = TFile::Open(path_, TMode::kRead);
  std::array<std::uint8_t, 8> buffer{};
  // The buffer has exactly eight bytes, the content's length, so ReadExactly does not reach the
  // end.
  reader.ReadExactly(buffer);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "database");
}

TEST_F(FileSharing, WriterInThisProcessShutsOutWritersOfAnotherUntilClosed) {
  TFile writer = TFile::Open(path_, TMode::kWrite);
  // Each probe runs in a forked child, and its exit code tells whether Open threw there.
  EXPECT_EQ(TChildProcess([&] { return TryOpen(path_, TMode::kWrite); }).ExitCode(), kRefused);
  EXPECT_EQ(TChildProcess([&] { return TryOpen(path_, TMode::kRead); }).ExitCode(), kOpened);

  // After Close, a new child can get the writer lock.
  writer.Close();
  EXPECT_EQ(TChildProcess([&] { return TryOpen(path_, TMode::kWrite); }).ExitCode(), kOpened);
}

TEST_F(FileSharing, WriterInAnotherProcessShutsOutThisOneUntilItEnds) {
  TSignalPipe locked;
  // The child opens the writer, tells the parent, then waits in pause until it is killed, so the
  // lock is held for the whole probe.
  TChildProcess holder([&] {
    TFile writer = TFile::Open(path_, TMode::kWrite);
    locked.Send();
    ::pause();  // holds the lock until killed
    return 0;
  });
  // Without waiting for the signal, the probes could run before the child has opened the file.
  ASSERT_TRUE(locked.Wait());
  EXPECT_EQ(TryOpen(path_, TMode::kWrite), kRefused);
  EXPECT_EQ(TryOpen(path_, TMode::kRead), kOpened);

  // A writer that dies without closing leaves no lock behind.
  holder.Kill();
  // The exit code is taken before probing, so the child has ended first.
  holder.ExitCode();
  EXPECT_EQ(TryOpen(path_, TMode::kWrite), kOpened);
}

TEST_F(FileSharing, LockGoesWithTheFileObject) {
  {
    TFile writer = TFile::Open(path_, TMode::kWrite);
    // Moving hands over the open file and its lock; the moved-from object reports closed and does
    // not drop the lock.
    TFile moved = std::move(writer);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(TryOpen(path_, TMode::kWrite), kRefused);
  }
  // Both objects are gone at the brace, and the lock went with the one that held it.
  EXPECT_EQ(TryOpen(path_, TMode::kWrite), kOpened);
}

TEST_F(FileSharing, CreateEmptiesOrMakesTheFile) {
  // kCreate on an existing file empties it; Close at once releases it for the read.
  TFile::Open(path_, TMode::kCreate).Close();
  EXPECT_EQ(ReadText(path_), "");

  std::string fresh = folder_ / "new.dat";
  TFile created = TFile::Open(fresh, TMode::kCreate);
  // New files are made owner read and write only, and kCreate holds the writer lock like kWrite.
  EXPECT_EQ(test::ModeOf(fresh), 0600u);
  EXPECT_EQ(TryOpen(fresh, TMode::kWrite), kRefused);
}

TEST_F(FileSharing, CreateExclusiveFailsOnAnExistingFileAndHoldsANewOne) {
  std::string lock = path_ + ".lock";
  // The lock file is held by the object that created it, as the kWrite probe shows.
  TFile held = TFile::Open(lock, TMode::kCreateExclusive);
  EXPECT_EQ(TryOpen(lock, TMode::kWrite), kRefused);

  std::string error = ErrorOf([&] { TFile::Open(lock, TMode::kCreateExclusive); });
  EXPECT_EQ(error, "Cannot open file: " + lock + "\rFile exists");
  held.Close();
  // Closing releases the lock but leaves the file, so a new exclusive create still fails.
  EXPECT_EQ(TryOpen(lock, TMode::kCreateExclusive), kRefused);  // still exists
}

TEST(File, OpenErrorsNameTheFileAndTheReason) {
  TTempFolder folder;
  std::string missing = folder / "missing.dat";
  // Read and write open existing files only; a missing one is an error in both modes.
  for (TMode mode : {TMode::kRead, TMode::kWrite}) {
    EXPECT_EQ(ErrorOf([&] { TFile::Open(missing, mode); }),
              "Cannot open file: " + missing + "\rNo such file or directory");
  }
  std::string inMissingFolder = folder / "none/x.dat";
  // kCreate makes the file but not its folder.
  EXPECT_EQ(ErrorOf([&] { TFile::Open(inMissingFolder, TMode::kCreate); }),
            "Cannot open file: " + inMissingFolder + "\rNo such file or directory");
}

// Writing never goes into a pipe, device or folder, nor through a link that
// another user planted; a new file is never made through any link (live or
// dangling). Reading follows a link but refuses what is not a regular file,
// at once instead of waiting for a pipe's writer.
TEST(File, OnlyRegularFilesAreOpenedAndWritingNeverFollowsALink) {
  TTempFolder folder;
  // Message tails for each refusal, compared as part of the whole message below.
  const std::string kLink = "\rThe name is a symbolic link, which is not followed here.";
  const std::string kNotRegular = "\rThe name is not a regular file (a folder, device or pipe).";
  std::string victim = folder / "victim.dat";
  WriteText(victim, "victim");
  std::string live = folder / "live";
  std::string dangling = folder / "dangling";
  std::string pipe = folder / "pipe";
  std::string sub = folder / "sub";
  ASSERT_EQ(::symlink(victim.c_str(), live.c_str()), 0);
  ASSERT_EQ(::symlink((folder / "planted.dat").c_str(), dangling.c_str()), 0);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
  // A link of another user (only root can give one away).
  std::string foreign = folder / "foreign";
  ASSERT_EQ(::symlink(victim.c_str(), foreign.c_str()), 0);
  const bool root = ::geteuid() == 0;
  // Only root can hand the link to another owner; without root the foreign cases are skipped
  // below.
  if (root) ASSERT_EQ(::lchown(foreign.c_str(), 65534, 65534), 0);
  const std::string kForeignLink =
      "\rThe name is a symbolic link that belongs to another user, which is not followed.";

  struct TCase {
    std::string path;
    TMode mode;
    // An empty reason means the open must succeed, which ErrorOf reports as "(no error)".
    std::string reason;  // empty: opened
  } cases[] = {
      {live, TMode::kWrite, ""},  // the user's own link to an existing file
      {live, TMode::kCreate, kLink},
      {live, TMode::kCreateExclusive, kLink},
      {foreign, TMode::kWrite, kForeignLink},
      {foreign, TMode::kCreate, kLink},
      {dangling, TMode::kCreate, kLink},
      {dangling, TMode::kCreateExclusive, kLink},
      {pipe, TMode::kWrite, kNotRegular},
      {pipe, TMode::kCreate, kNotRegular},
      {pipe, TMode::kRead, kNotRegular},
      {"/dev/null", TMode::kWrite, kNotRegular},
      {"/dev/zero", TMode::kRead, kNotRegular},
      {sub, TMode::kRead, kNotRegular},
      {sub, TMode::kCreate, "\rIs a directory"},
      {live, TMode::kRead, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.path + " mode " + std::to_string(static_cast<int>(c.mode)));
    if (c.path == foreign && !root) continue;
    std::string error = ErrorOf([&] { TFile::Open(c.path, c.mode); });
    // Each open that succeeds is closed at once, because the TFile it returns is a temporary.
    EXPECT_EQ(error, c.reason.empty() ? "(no error)" : "Cannot open file: " + c.path + c.reason);
  }
  // No case wrote through a link into the victim or created the dangling link's target.
  EXPECT_EQ(ReadText(victim), "victim");
  EXPECT_FALSE(std::filesystem::exists(folder / "planted.dat"));
}

TEST(File, ReadsAreBoundedByTheEndOfTheFile) {
  TTempFolder folder;
  std::string path = folder / "short.bin";
  WriteText(path, "0123456789");
  TFile file = TFile::Open(path, TMode::kRead);

  // Position 6 of 10 bytes leaves 4.
  file.Seek(6);
  EXPECT_EQ(file.Remaining(), 4u);
  std::array<std::uint8_t, 16> buffer{};
  // Asking for 16 gives the 4 that are left; at the end Read returns 0 instead of throwing.
  EXPECT_EQ(file.Read(buffer), 4u);  // short read at the end, no error
  EXPECT_EQ(file.Read(buffer), 0u);

  // Three bytes from the end is position 7; ReadExactly wants four, so it throws instead of
  // returning three.
  file.Seek(-3, TFile::TOrigin::kEnd);
  std::array<std::uint8_t, 4> four{};
  EXPECT_EQ(ErrorOf([&] { file.ReadExactly(four); }), "Unexpected end of file: " + path + "\rThe file is too short.");

  // Past the end is a position with nothing to read; before the start is an error.
  EXPECT_EQ(file.Seek(100), 100u);
  EXPECT_EQ(file.Remaining(), 0u);
  EXPECT_THROW(file.ReadExactly(four), TError);
  EXPECT_THROW(file.Seek(-1), TError);
  // Twenty before the end of a ten-byte file would be position −10.
  EXPECT_THROW(file.Seek(-20, TFile::TOrigin::kEnd), TError);
}

TEST(File, WritesSeeksAndSizes) {
  TTempFolder folder;
  std::string path = folder / "data.bin";
  TFile file = TFile::Open(path, TMode::kCreate);
  file.Write("header");
  file.Write(Bytes("-body"));
  // "header" and "-body" are six and five bytes, so position and size are both 11.
  EXPECT_EQ(file.Position(), 11u);
  EXPECT_EQ(file.Size(), 11u);

  // Two past the end is position 13; writing one byte there makes the size 14 and leaves bytes 11
  // and 12 zero.
  file.Seek(2, TFile::TOrigin::kEnd);  // a gap past the end reads as zero bytes
  file.Write("!");
  EXPECT_EQ(file.Size(), 14u);
  // Flushed before the file is read through a separate stream.
  file.Flush();
  EXPECT_EQ(ReadText(path), std::string("header-body\0\0!", 14));

  // Shrinking the file leaves the position at 14, past the new end.
  file.SetSize(6);
  EXPECT_EQ(file.Size(), 6u);
  EXPECT_EQ(file.Position(), 14u);
  file.Seek(0);
  std::array<std::uint8_t, 6> head{};
  file.ReadExactly(head);
  EXPECT_EQ(std::string(head.begin(), head.end()), "header");

  TFile readOnly = TFile::Open(path, TMode::kRead);
  // A file opened for reading refuses writes with TError.
  EXPECT_THROW(readOnly.Write("x"), TError);
}

TEST(File, InfoDescribesTheOpenFile) {
  TTempFolder folder;
  std::string path = folder / "info.bin";
  WriteText(path, "12345");
  TFile file = TFile::Open(path, TMode::kRead);
  TFileInfo info = file.Info();
  struct stat st{};
  // Info is compared field by field with stat of the same path.
  ASSERT_EQ(::stat(path.c_str(), &st), 0);

  EXPECT_EQ(info.name, "info.bin");
  EXPECT_EQ(info.size, 5u);
  EXPECT_EQ(info.attributes, kAttributeArchive);
  // The object id holds the inode number cut to 32 bits.
  EXPECT_EQ(info.objectId, static_cast<std::uint32_t>(st.st_ino));
  // The last write time is the stat modification time converted to file-time ticks.
  EXPECT_EQ(info.lastWriteTime, FileTimeFromUnix(st.st_mtim));
  // Creation cannot be later than last write, which is all that can be checked of it here.
  EXPECT_GE(info.lastWriteTime, info.creationTime);
}

TEST(File, TemporaryFilesHaveUniqueNamesWithThePrefix) {
  TTempFolder folder;
  // lock=true keeps the writer lock on the first file; the second, made without it, can be opened
  // for writing by another process.
  TFile first = TFile::CreateTemp(folder.Path(), "CVTF", /*lock=*/true);
  // A trailing slash on the folder gives the same prefix, as the check below shows.
  TFile second = TFile::CreateTemp(folder.Path() + "/", "CVTF");
  EXPECT_NE(first.Path(), second.Path());
  for (const TFile* file : {&first, &second}) {
    EXPECT_TRUE(file->Path().starts_with(folder / "CVTF")) << file->Path();
    EXPECT_TRUE(file->Path().ends_with(".tmp")) << file->Path();
    // Temporary files are owner read and write only.
    EXPECT_EQ(test::ModeOf(file->Path()), 0600u);
  }
  EXPECT_EQ(TryOpen(first.Path(), TMode::kWrite), kRefused);
  EXPECT_EQ(TryOpen(second.Path(), TMode::kWrite), kOpened);
  // The folder must already exist.
  EXPECT_THROW(TFile::CreateTemp(folder / "missing", "CVTF"), TError);
}

}  // namespace corvane
