/*
 * Tests attaching files to a record and extracting them through a scripted front end. The front
 * end records progress lines and message boxes and answers the boxes from a queued list. The
 * fixture writes source files into the test folder. It reads back the attachment names, the
 * extracted files and the names of outcomes marked done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/attachments/attach_files.h"
#include "app/attachments/find_attachment.h"
#include "app/front_end/message_box.h"
#include "tests/app/scripted_front_end.h"
#include "tests/engine/attach_test_support.h"
#include "tests/support/error_of.h"

namespace corvane {
namespace {

using test::ReadText;
using test::WriteText;
using test::ErrorOf;

class AttachFilesRun : public test::TAttachTest {
 protected:
  // A file named `name` with `content` in the folder the files come from.
  std::string Source(const std::string& name, const std::string& content) {
    WriteText(Path(name), content);
    return Path(name);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < Files().Count(); ++i) names.push_back(Files()[i]->FileName);
    return names;
  }
  // Names of the outcomes marked done, in outcome order.
  static std::vector<std::string> Done(const std::vector<TFileOutcome>& outcomes) {
    std::vector<std::string> names;
    for (const TFileOutcome& outcome : outcomes)
      if (outcome.done) names.push_back(outcome.name);
    return names;
  }
  std::string Out(const std::string& name) {
    const std::string path = Path("out") + "/" + name;
    return ReadText(path);
  }

  test::TScriptedFrontEnd frontEnd;
  TFrontEndInstallation installed{frontEnd};
};

// The two attachments differ only in case. An exact name finds its own attachment. "Notes.Txt"
// matches neither exactly and gets the earlier one by case-insensitive match. A name without the
// extension finds nothing.
TEST_F(AttachFilesRun, AnAttachmentIsFoundByItsExactNameFirstThenInAnyCase) {
  TPwdFileAttach& lower = Attach(*record_, "notes.txt", "a");
  TPwdFileAttach& upper = Attach(*record_, "NOTES.TXT", "b");
  EXPECT_EQ(FindAttachment(Files(), "notes.txt"), &lower);
  EXPECT_EQ(FindAttachment(Files(), "NOTES.TXT"), &upper);
  EXPECT_EQ(FindAttachment(Files(), "Notes.Txt"), &lower);
  EXPECT_EQ(FindAttachment(Files(), "notes"), nullptr);
}

TEST_F(AttachFilesRun, NewFilesAreAttachedWithTheirProgressOverTheTotalSize) {
  const std::string big(3000, 'x');
  const std::vector<TFileOutcome> outcomes =
      AttachFiles(Files(), {Source("a.txt", big), Source("b.txt", "small")}, TOverwrite::Ask);
  EXPECT_EQ(Done(outcomes), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(Content(*Files()[0]), big);
  EXPECT_TRUE(frontEnd.messages.empty()) << "nothing to overwrite, nothing asked";
  ASSERT_FALSE(frontEnd.progress.empty());
  EXPECT_EQ(frontEnd.progress.front(), "start Adding files 3");
  EXPECT_EQ(frontEnd.progress.back(), "end");
  // The message checks that when b.txt begins, the bar already stands where a.txt ended.
  EXPECT_NE(std::find(frontEnd.progress.begin(), frontEnd.progress.end(), "step b.txt 3"), frontEnd.progress.end())
      << "the bar stands after the first file when the second starts";
}

TEST_F(AttachFilesRun, TheOverwriteQuestionDecidesForEachFileThatMeetsOneOfItsName) {
  Attach(*record_, "a.txt", "old a");
  Attach(*record_, "b.txt", "old b");
  Attach(*record_, "c.txt", "old c");
  const std::vector<std::string> paths = {Source("A.TXT", "new a"), Source("b.txt", "new b"),
                                          Source("c.txt", "new c"), Source("d.txt", "new d")};
  // The first answer declines A.TXT, which meets "a.txt" only without regard to case. The second
  // answer, for b.txt, then covers c.txt without another question, and d.txt has no namesake.
  frontEnd.messageAnswers = {kIdNo, 10 /* Yes to all */};
  const std::vector<TFileOutcome> outcomes = AttachFiles(Files(), paths, TOverwrite::Ask);

  EXPECT_EQ(Done(outcomes), (std::vector<std::string>{"b.txt", "c.txt", "d.txt"}));
  ASSERT_EQ(frontEnd.messages.size(), 2u) << "after Yes to all nothing more is asked";
  EXPECT_EQ(frontEnd.messages[0].text, "File 'A.TXT' already exists.\n\nOverwrite it?");
  ASSERT_EQ(frontEnd.messages[0].buttons.size(), 4u);
  EXPECT_EQ(frontEnd.messages[0].buttons[1].caption, "Yes to all");
  EXPECT_EQ(frontEnd.messages[0].defaultButton, 0u);
  // Declining keeps both the old content and the lower-case name; the new A.TXT is not added
  // alongside.
  EXPECT_EQ(Content(*Files()[0]), "old a");
  EXPECT_EQ(Content(*Files()[1]), "new b");
  EXPECT_EQ(Content(*Files()[2]), "new c");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "d.txt"}));
}

TEST_F(AttachFilesRun, CancelStopsTheRunAndKeepsWhatWasDone) {
  Attach(*record_, "b.txt", "old b");
  frontEnd.messageAnswers = {kIdCancel};
  // Cancel on the question about b.txt ends the run with this error. a.txt, attached before it,
  // stays, and c.txt is never reached; progress is still closed with "end".
  EXPECT_EQ(ErrorOf([&] {
              AttachFiles(Files(), {Source("a.txt", "a"), Source("b.txt", "b"), Source("c.txt", "c")},
                          TOverwrite::Ask);
            }),
            "User canceled.");
  EXPECT_EQ(Names(), (std::vector<std::string>{"b.txt", "a.txt"}));
  EXPECT_EQ(frontEnd.progress.back(), "end");
}

TEST_F(AttachFilesRun, AOneFileRunAsksYesOrNoAndFixedModesNeverAsk) {
  Attach(*record_, "a.txt", "old");
  frontEnd.messageAnswers = {kIdNo};
  // The only question was answered No, and a one-file run shows two buttons instead of four.
  EXPECT_TRUE(Done(AttachFiles(Files(), {Source("a.txt", "new")}, TOverwrite::Ask)).empty());
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_EQ(frontEnd.messages[0].buttons.size(), 2u);

  // None and All decide without asking; the source file a.txt still holds "new", written above.
  EXPECT_TRUE(Done(AttachFiles(Files(), {Path("a.txt")}, TOverwrite::None)).empty());
  EXPECT_EQ(Content(*Files()[0]), "old");
  EXPECT_EQ(Done(AttachFiles(Files(), {Path("a.txt")}, TOverwrite::All)), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(Content(*Files()[0]), "new");
  EXPECT_EQ(frontEnd.messages.size(), 1u);
}

// All sources are checked first: a missing second file leaves no attachment and starts no
// progress.
TEST_F(AttachFilesRun, AMissingFileFailsBeforeAnythingIsAttached) {
  const std::string error =
      ErrorOf([&] { AttachFiles(Files(), {Source("a.txt", "a"), Path("missing.txt")}, TOverwrite::Ask); });
  EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
  EXPECT_EQ(Files().Count(), 0);
  EXPECT_TRUE(frontEnd.progress.empty());
}

TEST_F(AttachFilesRun, ExtractedFilesStayInsideTheFolderAndExistingOnesAreAsked) {
  Attach(*record_, "a.txt", "content a");
  Attach(*record_, "b.txt", "content b");
  // As a file name, ".." would point out of the target folder; the test expects the file to be
  // written as "__" instead.
  Files()[1]->FileName = "..";  // as a hostile file could name it
  std::filesystem::create_directory(Path("out"));
  WriteText(Path("out") + "/a.txt", "kept");
  frontEnd.messageAnswers = {kIdNo};

  const std::vector<TFileOutcome> outcomes =
      ExtractFiles({Files()[0], Files()[1]}, Path("out") + "/", TOverwrite::Ask);
  // Only the renamed file is done. a.txt met the existing file and was declined, so "kept" stays.
  // The outcome names here are full target paths.
  EXPECT_EQ(Done(outcomes), std::vector<std::string>{Path("out") + "/__"});
  EXPECT_FALSE(outcomes[0].done);
  EXPECT_EQ(outcomes[0].name, Path("out") + "/a.txt");
  EXPECT_EQ(Out("a.txt"), "kept");
  EXPECT_EQ(Out("__"), "content b");
  EXPECT_EQ(frontEnd.messages.at(0).text, "File '" + Path("out") + "/a.txt' already exists.\n\nOverwrite it?");
  EXPECT_EQ(frontEnd.progress.front(), "start Extracting files 1");
}

}  // namespace
}  // namespace corvane
