// Attachments through the database file: data blocks, units, copies,
// renames, file information and temporary files.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <set>

#include "engine/changelog.h"
#include "platform/file_system.h"
#include "tests/engine/attach_test_support.h"

namespace corvane::test {
namespace {

// Collects the names of the entries directly inside `folder`, without descending into subfolders,
// so a test can compare folder listings taken before and after an action.
std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// The bytes of the block that holds `attachment` in the saved file.
std::string BlockBytes(TPwdBase& base, const TPwdFileAttach& attachment) {
  const TPwdFilesArchive& archive = FilesArchiveOf(base);
  const std::string file = ReadText(base.FileName);
  // A member of a unit has no block of its own. Its bytes lie in the unit's block, so the unit's
  // offset and stored size are used. Either offset counts from the archive's StartOffset, which is
  // added below.
  const std::int32_t offset = attachment.Unit ? attachment.Unit->Offset : attachment.Offset;
  const std::int32_t length = attachment.Unit ? attachment.Unit->StoredSize : attachment.StoredSize;
  return file.substr(static_cast<std::size_t>(archive.StartOffset + offset), static_cast<std::size_t>(length));
}

// Covers a small file with a comment, a 200000-byte file and a zero-byte file. After reopening,
// all three come back in order with their content, and reading the archive left no warning.
TEST_F(TAttachTest, AttachmentsComeBackWithTheirDescriptionAndContent) {
  const std::string small = "hello", large = Noise(200000, 1);
  Attach(*record_, "a.txt", small).SetComment("greeting");
  Attach(*record_, "b.bin", large);
  WriteText(Path("empty"), "");
  FilesOf(*record_).Add()->LoadFromFile(Path("empty"));
  Reopen();
  ASSERT_EQ(Files().Count(), 3);
  EXPECT_EQ(Files()[0]->FileName, "a.txt");
  EXPECT_EQ(Files()[0]->Comment, "greeting");
  EXPECT_EQ(Files()[1]->Size, 200000);
  EXPECT_EQ(Content(*Files()[0]), small);
  EXPECT_EQ(Content(*Files()[1]), large);
  EXPECT_EQ(Content(*Files()[2]), "");
  EXPECT_TRUE(FilesArchiveOf(*base_).Warning.empty());
}

// Each 2900-byte noise file encodes to between 2800 and 3200 bytes. After the save, all three
// share one unit. Positions are 1-based (1, 2, 3), and all share the unit's offset.
TEST_F(TAttachTest, ThreeSmallFilesFormOneUnit) {
  for (int i = 0; i < 3; ++i) {
    TPwdFileAttach& attachment = Attach(*record_, "f" + std::to_string(i), Noise(2900, i));
    EXPECT_GT(attachment.EncodedSize, 2800);
    EXPECT_LT(attachment.EncodedSize, 3200);
  }
  Reopen();
  std::vector<TPwdFileAttach*> all = FilesArchiveOf(*base_).Attachments();
  ASSERT_EQ(all.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(all[i]->UnitPosition, i + 1);
    EXPECT_EQ(all[i]->Unit, all[0]->Unit);
    EXPECT_EQ(all[i]->Offset, all[0]->Offset);
  }
  ASSERT_TRUE(all[0]->Unit);
  EXPECT_EQ(all[0]->Unit->Members.size(), 3u);
  EXPECT_EQ(all[0]->Unit->HeaderSize, 60);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Content(*Files()[i]), Noise(2900, i));
}

// A file whose encoded size reaches kUnitTarget gets its own block. The 100-byte file has no other
// small file to join, so it also stands alone: position 0 and no unit.
TEST_F(TAttachTest, FilesOfTheUnitSizeOrMoreAndLoneSmallFilesStandAlone) {
  Attach(*record_, "big", Noise(9000, 1));
  Attach(*record_, "small", Noise(100, 2));
  EXPECT_GE(Files()[0]->EncodedSize, TPwdFilesArchive::kUnitTarget);
  Reopen();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Files()[i]->UnitPosition, 0);
    EXPECT_FALSE(Files()[i]->Unit);
  }
  EXPECT_NE(Files()[0]->Offset, Files()[1]->Offset);
  EXPECT_EQ(Content(*Files()[1]), Noise(100, 2));
}

// Attachments 0 to 3 are "alone", "u0", "u1" and "u2"; the last three form one unit. Index 4 is
// "extra", which is deleted before the save.
TEST_F(TAttachTest, RenamingRewritesNoBlock) {
  Attach(*record_, "alone", Noise(20000, 1));
  for (int i = 0; i < 3; ++i) Attach(*record_, "u" + std::to_string(i), Noise(2900, 10 + i));
  Attach(*record_, "extra", Noise(9000, 2));  // its removal keeps the region from being copied whole
  Reopen();
  // A byte changed inside every block: a block that were decoded and
  // written again would fail the save; a copied one keeps the change.
  std::string file = ReadText(base_->FileName);
  // Index 0 is the lone block. Indexes 1 to 3 all resolve to the same unit block, so that block is
  // flipped three times at the same byte and ends up changed once. Three 0x55 flips equal one.
  std::vector<std::string> before;
  for (int i = 0; i < 4; ++i) {
    const TPwdFileAttach& attachment = *Files()[i];
    const std::int32_t offset = attachment.Unit ? attachment.Unit->Offset : attachment.Offset;
    const std::int32_t length = attachment.Unit ? attachment.Unit->StoredSize : attachment.StoredSize;
    file[static_cast<std::size_t>(FilesArchiveOf(*base_).StartOffset + offset + length / 2)] ^= 0x55;
  }
  WriteText(base_->FileName, file);
  // The blocks are read only after the damaged file is written, so `before` holds the damaged
  // bytes that a raw copy must keep.
  for (int i = 0; i < 4; ++i) before.push_back(BlockBytes(*base_, *Files()[i]));
  Files()[0]->SetFileName("renamed");
  Files()[2]->SetFileName("renamed unit member");
  // Deletes "extra" at index 4.
  FilesOf(*record_).Delete(4);
  Save();
  // Each block is byte-for-byte the damaged one. A renamed attachment and a renamed unit member
  // are therefore carried over without being decoded again.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(BlockBytes(*base_, *Files()[i]), before[i]) << i;
  // Opens the saved file directly. Reopen() would save a second time first.
  base_ = OpenFile(Path("db.cvd"), "secret");
  record_ = &RecordAt(*base_, 0);
  EXPECT_EQ(Files()[0]->FileName, "renamed");
  EXPECT_EQ(Files()[2]->FileName, "renamed unit member");
  // Index 1 ("u0") is still in a unit, and the renamed index 2 still shares that same unit.
  ASSERT_TRUE(Files()[1]->Unit);
  EXPECT_EQ(Files()[2]->Unit, Files()[1]->Unit);
}

// The last-write time and the read-only flag stored on attach come back both from the attachment
// and on the extracted file.
TEST_F(TAttachTest, ExtractionRestoresLastWriteTimeAndReadOnly) {
  const std::uint64_t stamp = FileTimeFromUnix({1500000000, 0});
  WriteText(Path("doc"), "data");
  SetLastWriteTime(Path("doc"), stamp);
  SetReadOnly(Path("doc"), true);
  FilesOf(*record_).Add()->LoadFromFile(Path("doc"));
  Reopen();
  TPwdFileAttach& attachment = *Files()[0];
  EXPECT_EQ(attachment.GetLastWriteTime(), stamp);
  attachment.SaveToFile(Path("restored"));
  const TFileInfo info = GetFileInfo(Path("restored"));
  EXPECT_EQ(info.lastWriteTime, stamp);
  EXPECT_TRUE(info.IsReadOnly());
  EXPECT_EQ(ReadText(Path("restored")), "data");
}

// Data of 40000 bytes is held in a temporary file on disk. Truncating that file to 20000 bytes
// makes the data end early, so the extraction must fail.
TEST_F(TAttachTest, AFailedExtractionLeavesTheFileThereAsItWas) {
  TPwdFileAttach& attachment = Attach(*record_, "big", Noise(40000, 3));
  ASSERT_TRUE(attachment.TempFile && !attachment.TempFile->InMemory());
  ::truncate(attachment.TempFile->Path().c_str(), 20000);  // the data break off half-way
  WriteText(Path("kept"), "the user's own file");
  SetReadOnly(Path("kept"), true);
  // Taken before the failed save, so that any leftover partial or temporary file would show up as
  // a difference.
  const auto before = FilesIn(folder_.Path());
  // The target already exists and is read-only. The failure must leave it untouched.
  EXPECT_THROW(attachment.SaveToFile(Path("kept")), TError);
  EXPECT_EQ(ReadText(Path("kept")), "the user's own file");
  EXPECT_EQ(FilesIn(folder_.Path()), before);  // no half-written file left
}

// Only a regular file is attached, and only with the size it says it has: a
// pipe or device is refused at once instead of being waited on or read
// without end, and a kernel file that says 0 bytes is not stored empty.
TEST_F(TAttachTest, WhatIsNotARegularFileOfItsSizeIsNotAttached) {
  TPwdFileAttach& attachment = Attach(*record_, "doc", "old data");
  const std::string pipe = Path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string kNotRegular = "\rThe name is not a regular file (a folder, device or pipe).";
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {pipe, "Cannot open file: " + pipe + kNotRegular},
      {"/dev/zero", "Cannot open file: /dev/zero" + kNotRegular},
      {folder_.Path(), "Cannot open file: " + folder_.Path() + kNotRegular},
      {"/proc/self/status", "File '/proc/self/status' holds more data than its size says."},
  };
  // Every case is tried on the same attachment. Each refusal has to leave its earlier name and
  // content in place for the next case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      attachment.LoadFromFile(c.path);
      ADD_FAILURE() << "attached";
    } catch (const TError& error) {
      EXPECT_EQ(std::string(error.what()), c.error);
    }
    EXPECT_EQ(attachment.FileName, "doc");
    EXPECT_EQ(Content(attachment), "old data");
  }
}

// Assign within one database shares the source's temporary file rather than making a second one.
// After a save, both attachments point at the same block offset.
TEST_F(TAttachTest, CopyWithinTheDatabaseSharesOneBlock) {
  TPwdPassword& other = AddRecord(*base_, "Other");
  TPwdFileAttach& original = Attach(*record_, "shared", Noise(30000, 3));
  FilesOf(other).Add()->Assign(original);
  EXPECT_EQ(FilesOf(other)[0]->TempFile, original.TempFile);
  Reopen();
  TPwdPassword& copyRecord = RecordAt(*base_, 1);
  EXPECT_EQ(FilesOf(copyRecord)[0]->Offset, Files()[0]->Offset);
  // The copy keeps its data when the original goes.
  FilesOf(*record_).Delete(0);
  Reopen();
  TPwdFileAttach& copy = *FilesOf(RecordAt(*base_, 1))[0];
  EXPECT_EQ(copy.FileName, "shared");
  EXPECT_EQ(Content(copy), Noise(30000, 3));
}

// Same password: the copy's temporary file holds the source block's stored bytes exactly.
// Different password: it does not. In both cases the target file reopens with the original
// content.
TEST_F(TAttachTest, CopyToAnotherDatabaseKeepsTheContent) {
  Attach(*record_, "doc", Noise(12000, 4));
  Reopen();
  struct TCase {
    const char* password;
    bool blockCopied;
  };
  for (const TCase& c : {TCase{"secret", true}, TCase{"other", false}}) {
    TPwdBase target;
    target.Password = c.password;
    target.Algorithms = base_->Algorithms;
    TPwdPassword& into = AddRecord(target, "Into");
    TPwdFileAttach& copy = *FilesOf(into).Add();
    copy.Assign(*Files()[0]);
    ASSERT_TRUE(copy.TempFile);
    EXPECT_EQ(ReadText(copy.TempFile->Path()) == BlockBytes(*base_, *Files()[0]), c.blockCopied) << c.password;
    target.SaveToFile(Path(std::string("target-") + c.password));
    auto reopened = OpenFile(Path(std::string("target-") + c.password), c.password);
    EXPECT_EQ(Content(*FilesOf(RecordAt(*reopened, 0))[0]), Noise(12000, 4));
  }
}

// After the master password changes, every attachment is readable with the new password. This
// covers one 20000-byte file and two smaller ones.
TEST_F(TAttachTest, ANewMasterPasswordReencodesTheBlocks) {
  Attach(*record_, "big", Noise(20000, 5));
  Attach(*record_, "s1", Noise(3000, 6));
  Attach(*record_, "s2", Noise(6000, 7));
  Reopen();
  base_->Password = "changed";
  base_->SaveToFile();
  base_ = OpenFile(Path("db.cvd"), "changed");
  record_ = &RecordAt(*base_, 0);
  EXPECT_EQ(Content(*Files()[0]), Noise(20000, 5));
  EXPECT_EQ(Content(*Files()[1]), Noise(3000, 6));
  EXPECT_EQ(Content(*Files()[2]), Noise(6000, 7));
}

// "kept" is read from the opened file, and "new" from its temporary data. Both end up in the copy
// saved elsewhere.
TEST_F(TAttachTest, SavingUnderANewNameTakesTheBlocksFromTheFileRead) {
  Attach(*record_, "kept", Noise(20000, 8));
  Reopen();
  Attach(*record_, "new", "fresh");
  base_->SaveToFile(Path("elsewhere.cvd"));
  auto copy = OpenFile(Path("elsewhere.cvd"), "secret");
  TPwdFilesList& files = FilesOf(RecordAt(*copy, 0));
  ASSERT_EQ(files.Count(), 2);
  EXPECT_EQ(Content(*files[0]), Noise(20000, 8));
  EXPECT_EQ(Content(*files[1]), "fresh");
}

// Deleting after a reopen needs no attachment data. It logs one Update under kLogAttachment, with
// the file name as the old text and empty new text.
TEST_F(TAttachTest, RemovalNeedsNoDataAndIsLogged) {
  Attach(*record_, "gone", "x");
  Reopen();
  FilesOf(*record_).Delete(0);
  const TPwdBaseChangeRec& entry = (*base_->ChangesLog)[base_->ChangesLog->Count() - 1];
  EXPECT_EQ(entry.FieldNumber, kLogAttachment);
  EXPECT_EQ(entry.ChangeKind, TChangeKind::Update);
  EXPECT_EQ(entry.OldText, "gone");
  EXPECT_EQ(entry.NewText, "");
  Reopen();
  EXPECT_EQ(Files().Count(), 0);
}

// Counts only files with the CVTF prefix in the temporary folder that TMPDIR points at. The counts
// are: tiny data 0; a 9000-byte file 1; a shared copy still 1; reloading `first` gives it a new
// file while the copy keeps the old one, so 2; a save 0; a new attachment 1; destroying the base
// 0.
TEST_F(TAttachTest, TemporaryFilesGoWithTheirLastUser) {
  // Data below the unit size wait in memory; larger ones in files.
  Attach(*record_, "small", "tiny");
  EXPECT_EQ(TempFiles(), 0);
  TPwdFileAttach& first = Attach(*record_, "a", Noise(9000, 1));
  EXPECT_EQ(TempFiles(), 1);
  FilesOf(AddRecord(*base_, "Copy")).Add()->Assign(first);
  EXPECT_EQ(TempFiles(), 1);
  first.LoadFromFile(Path("a"));  // replaced: the copy keeps the old file
  EXPECT_EQ(TempFiles(), 2);
  Save();
  EXPECT_EQ(TempFiles(), 0);
  Attach(*record_, "b", Noise(9000, 2));
  EXPECT_EQ(TempFiles(), 1);
  base_.reset();  // closed without saving
  EXPECT_EQ(TempFiles(), 0);
}

// 0x80000000 is 2^31, one more than the largest signed 32-bit value. SetData refuses it by that
// size alone, reads nothing from the empty stream and creates no temporary file.
TEST_F(TAttachTest, SizesBeyondTheSignedRangeAreRefused) {
  TPwdFileAttach& attachment = *Files().Add();
  attachment.FileName = "huge.iso";
  TMemoryStream nothing;
  try {
    attachment.SetData(nothing, 0x80000000ull);
    FAIL();
  } catch (const TError& error) {
    EXPECT_STREQ(error.what(), "File 'huge.iso' is too big.");
  }
  EXPECT_EQ(TempFiles(), 0);
}

}  // namespace
}  // namespace corvane::test
