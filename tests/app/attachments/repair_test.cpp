/*
 * Tests RepairAttachments, which checks each stored attachment of a database, removes the
 * corrupted ones and returns their names. They also test RepairReport, which turns those names
 * into the text shown. With its second argument true, RepairAttachments first asks the question
 * through the scripted front end, and a No ends with "User canceled." without removing anything.
 * Progress goes through the base's Progress, and a cancel there ends the repair the same way.
 */
#include <gtest/gtest.h>

#include "app/attachments/repair.h"
#include "app/front_end/message_box.h"
#include "platform/clock.h"
#include "tests/app/scripted_front_end.h"
#include "tests/engine/attach_test_support.h"
#include "tests/support/error_of.h"

namespace corvane {
namespace {

using test::ErrorOf;
using test::Noise;

class Repair : public test::TAttachTest {
 protected:
  test::TScriptedFrontEnd frontEnd;
  TFrontEndInstallation installed{frontEnd};
};

TEST_F(Repair, NoToTheQuestionChecksNothing) {
  Attach(*record_, "a.txt", "a");
  frontEnd.messageAnswers = {kIdNo};
  EXPECT_EQ(ErrorOf([&] { RepairAttachments(*base_, true); }), "User canceled.");
  EXPECT_EQ(frontEnd.messages.at(0).text,
            "Do you want to check the database and remove corrupted file attachments?");
  EXPECT_EQ(Files().Count(), 1);
}

TEST_F(Repair, ADamagedAttachmentIsRemovedAndReported) {
  Attach(*record_, "good.txt", Noise(20000, 1));
  Attach(*record_, "bad.txt", Noise(20000, 2));
  Reopen();
  TPwdFileAttach& bad = *Files()[1];
  std::string file = test::ReadText(base_->FileName);
  // Flips bits of one byte halfway into the second attachment's stored data: the archive's start
  // offset plus the attachment's offset plus half its stored size. Only that attachment then fails
  // the check.
  file[static_cast<std::size_t>(FilesArchiveOf(*base_).StartOffset + bad.Offset + bad.StoredSize / 2)] ^= 0x5A;
  test::WriteText(base_->FileName, file);

  EXPECT_EQ(RepairAttachments(*base_, false), std::vector<std::string>{"bad.txt"});
  EXPECT_EQ(Files().Count(), 1);
  EXPECT_TRUE(frontEnd.messages.empty()) << "not asked";
}

TEST_F(Repair, ACancelInTheProgressDisplayEndsTheRepairAsCanceled) {
  Attach(*record_, "a.txt", Noise(20000, 1));
  Reopen();
  TFakeClock clock;
  base_->Progress.Begin(1, "running");  // so that the check reports at once
  clock.Advance(5000);
  // The front end cancels at the first progress step; the file count staying at 1 shows that
  // nothing was removed.
  frontEnd.cancelAtStep = 1;
  EXPECT_EQ(ErrorOf([&] { RepairAttachments(*base_, false); }), "User canceled.");
  ASSERT_FALSE(frontEnd.progress.empty());
  EXPECT_EQ(frontEnd.progress.front(), "start Checking files 20");
  EXPECT_EQ(Files().Count(), 1);
}

TEST(RepairReports, SayWhatWasRemoved) {
  // An empty list gives the "not corrupted" text; otherwise each name follows on its own CRLF line
  // after the heading.
  EXPECT_EQ(RepairReport({}), "The database is not corrupted.");
  EXPECT_EQ(RepairReport({"a.txt", "b.txt"}),
            "The database has been repaired.\r\nThe following corrupted file attachments were removed:"
            "\r\na.txt\r\nb.txt");
}

}  // namespace
}  // namespace corvane
