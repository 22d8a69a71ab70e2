// Damaged archive regions, the check-and-repair pass, and safe names for
// stored file names.

#include "engine/attachments_check.h"
#include "engine/changelog.h"
#include "engine/safe_file_name.h"
#include "platform/clock.h"
#include "tests/engine/attach_test_support.h"

namespace corvane::test {
namespace {

// XOR with 0x5A always changes the byte. The whole file is read and written back.
void FlipByte(const std::string& path, std::size_t at) {
  std::string bytes = ReadText(path);
  bytes[at] ^= 0x5A;
  WriteText(path, bytes);
}

// Each case flips one byte near the end of the file, counted back from the size after the first
// save. The records must still load, the archive warning must start with the fixed message, and
// the attachment loses its data. An empty reason matches at position 0, so only the opening text
// is checked.
TEST_F(TAttachTest, ADamagedTrailerOrIndexLeavesTheRecordsUsable) {
  Attach(*record_, "doc", "content");
  Save();
  const std::size_t size = ReadText(Path("db.cvd")).size();
  struct TCase {
    const char* what;
    std::size_t at;
    const char* reason;
  };
  const TCase cases[] = {
      {"trailer signature", size - 14, "Invalid database signature."},
      {"index distance", size - 2, ""},
      {"index bytes", size - 16, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The save writes the attachment rebuilt by the previous case, and reset closes the base
    // before the file is changed.
    Save();
    base_.reset();
    FlipByte(Path("db.cvd"), c.at);
    base_ = OpenFile(Path("db.cvd"), "secret");
    record_ = &RecordAt(*base_, 0);
    EXPECT_EQ(record_->Title(), "Mail");
    const std::string& warning = FilesArchiveOf(*base_).Warning;
    EXPECT_EQ(warning.rfind("Error while reading file archive part of the database.\r", 0), 0u) << warning;
    EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
    ASSERT_EQ(Files().Count(), 1);
    EXPECT_FALSE(Files()[0]->HasData());
    EXPECT_THROW(Files()[0]->OpenData(), TError);
    // Rebuild a sound file for the next case.
    FilesOf(*record_).Delete(0);
    Attach(*record_, "doc", "content");
  }
}

// The flipped byte lies halfway into the stored data of "bad": the archive start, plus its offset,
// plus half its stored size. Only "bad" fails to read, and the check removes it, logs its name as
// an attachment change, and finds nothing on a second pass.
TEST_F(TAttachTest, ADamagedBlockFailsOnlyItsAttachmentAndTheCheckRemovesIt) {
  Attach(*record_, "good", Noise(20000, 1));
  Attach(*record_, "bad", Noise(20000, 2));
  Attach(*record_, "also good", Noise(20000, 3));
  Reopen();
  TPwdFileAttach& bad = *Files()[1];
  FlipByte(base_->FileName,
           static_cast<std::size_t>(FilesArchiveOf(*base_).StartOffset + bad.Offset + bad.StoredSize / 2));
  EXPECT_THROW(Content(bad), TError);
  EXPECT_EQ(Content(*Files()[0]), Noise(20000, 1));

  EXPECT_EQ(CheckAttachments(*base_), std::vector<std::string>{"bad"});
  ASSERT_EQ(Files().Count(), 2);
  EXPECT_EQ(Files()[1]->FileName, "also good");
  const TPwdBaseChangeRec& entry = (*base_->ChangesLog)[base_->ChangesLog->Count() - 1];
  EXPECT_EQ(entry.FieldNumber, kLogAttachment);
  EXPECT_EQ(entry.OldText, "bad");
  EXPECT_TRUE(CheckAttachments(*base_).empty());
  Reopen();
  // After "bad" is removed, the third attachment sits at index 1, and its content survives
  // reopening.
  EXPECT_EQ(Content(*Files()[1]), Noise(20000, 3));
}

TEST_F(TAttachTest, ACanceledCheckStopsWithoutRemovingMore) {
  Attach(*record_, "first", Noise(1000, 1));
  Attach(*record_, "bad", Noise(20000, 2));
  Reopen();
  TPwdFileAttach& bad = *Files()[1];
  FlipByte(base_->FileName,
           static_cast<std::size_t>(FilesArchiveOf(*base_).StartOffset + bad.Offset + bad.StoredSize / 2));
  TFakeClock clock;
  // The callback cancels the pass the first time it is asked to show progress.
  base_->Progress.Callback = [](std::uint32_t, const std::string&, TProgressAction action) {
    if (action == TProgressAction::Show) throw TError("User canceled.", TErrorKind::Cancelled);
  };
  base_->Progress.Begin(1, "running");  // so that the pass reports at once
  clock.Advance(5000);
  // The canceled check returns no names and keeps both attachments.
  EXPECT_TRUE(CheckAttachments(*base_).empty());
  EXPECT_EQ(Files().Count(), 2);
}

// "/", "\" and line breaks become "_". A name made only of dots has every dot replaced, while dots
// inside a longer name or at the start of ".hidden" stay. An empty name becomes "attachment".
TEST(SafeFileName, KeepsPlainNamesAndConfinesTheRest) {
  const std::pair<const char*, const char*> cases[] = {
      {"report.pdf", "report.pdf"},
      {"my file (2).txt", "my file (2).txt"},
      {"..", "__"},
      {".", "_"},
      {"", "attachment"},
      {"../../etc/passwd", ".._.._etc_passwd"},
      {"/etc/passwd", "_etc_passwd"},
      {"..\\win.ini", ".._win.ini"},
      {"a\nb", "a_b"},
      {".hidden", ".hidden"},
  };
  for (const auto& [stored, safe] : cases) EXPECT_EQ(SafeFileName(stored), safe) << stored;
}

}  // namespace
}  // namespace corvane::test
