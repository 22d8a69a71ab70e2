// The Files page's list: files attached, replaced by a name in another case,
// removed and described only in the list until the commit, which the saved
// file then holds; a file that vanished or is a folder is not attachable.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/front_end/message_box.h"
#include "app/record_editor/attachment_draft.h"
#include "app/record_editor/attachment_transfer.h"
#include "app/record_editor/record_form.h"
#include "app/session/open.h"
#include "engine/attachments_list.h"
#include "engine/folder.h"
#include "engine/password.h"
#include "platform/error.h"
#include "tests/app/session_test_support.h"

namespace corvane {
namespace {

using test::kTestPassword;
using test::TSessionTest;

class AttachmentDraft : public TSessionTest {
 protected:
  std::string Write(const std::string& name, const std::string& content) {
    const std::string path = Folder("in") + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(AttachmentDraft, ChangesStayInTheListUntilTheCommitAndReadBackFromTheFile) {
  TPwdBase& base = AddDatabase("CVBase1.dat", "Home");
  frontEnd.passwords.push_back(kTestPassword);
  ASSERT_TRUE(OpenDatabase(base));
  TRecordForm form = BuildRecordForm(base, base, nullptr, "Title=Mail", {});

  TAttachmentDraft draft(base, nullptr);
  EXPECT_EQ(draft.Attach(Write("notes.txt", "first")), 0);
  EXPECT_EQ(draft.Attach(Write("key.bin", std::string(100000, 'k'))), 1);
  EXPECT_EQ(draft.IndexOfName("NOTES.TXT"), 0) << "names match without regard to case";
  EXPECT_EQ(draft.Attach(Write("NOTES.TXT", "second"), draft.IndexOfName("NOTES.TXT")), 0);
  EXPECT_EQ(draft.Files()[0].name, "notes.txt") << "a replaced file keeps its name";
  draft.SetDescription(0, "line one\r\nline two");
  EXPECT_EQ(draft.Attach(Write("gone.txt", "x")), 2);
  draft.Remove({2});

  EXPECT_FALSE(TAttachmentDraft::AttachableSize(Folder("in") + "/missing"));
  EXPECT_FALSE(TAttachmentDraft::AttachableSize(Folder("in")));
  EXPECT_THROW(draft.Attach(Folder("in") + "/missing"), TError);
  EXPECT_EQ(draft.Files().size(), 2u) << "a failed attach keeps the list";

  const TGuid id = CommitRecordForm(base, base.Guid, std::nullopt, form,
                                    [&](TPwdPassword& record) { draft.Commit(record); });
  TPwdBase saved;
  saved.FileName = base.FileName;
  saved.Open(kTestPassword);
  auto& record = static_cast<TPwdPassword&>(*saved.FindItem(id));
  ASSERT_TRUE(record.Files);
  ASSERT_EQ(record.Files->Count(), 2);

  TAttachmentDraft reread(saved, &record);
  EXPECT_EQ(reread.Files()[0].name, "notes.txt");
  EXPECT_EQ(reread.Files()[0].description, "line one\r\nline two");
  EXPECT_EQ(reread.Files()[1].size, 100000);
  const std::string out = Folder("out") + "/notes.txt";
  reread.Extract(0, &record, out);
  EXPECT_EQ(Read(out), "second");
  reread.Extract(1, &record, Folder("out") + "/key.bin");
  EXPECT_EQ(Read(Folder("out") + "/key.bin"), std::string(100000, 'k'));
  saved.Close();
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// Several files, two of them already in the list: "Yes to all" replaces both
// without a second question; extracting into a folder that holds one of them
// asks, and "No" keeps the file that was there.
TEST_F(AttachmentDraft, OverwriteQuestionsWithYesToAllAndExtractionAsks) {
  TPwdBase& base = AddDatabase("CVBase1.dat", "Home");
  frontEnd.passwords.push_back(kTestPassword);
  ASSERT_TRUE(OpenDatabase(base));
  TAttachmentDraft draft(base, nullptr);
  draft.Attach(Write("a.txt", "old a"));
  draft.Attach(Write("b.txt", "old b"));
  const std::string folder = Folder("new");
  auto write = [&](const std::string& name, const std::string& content) {
    std::ofstream(folder + "/" + name, std::ios::binary) << content;
    return folder + "/" + name;
  };
  frontEnd.messageAnswers = {10};  // "Yes to all"
  AttachToDraft(draft, {write("A.TXT", "new a"), write("B.txt", "new b"), write("c.txt", "c"), Folder("new")});
  EXPECT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_EQ(frontEnd.messages[0].text, "File 'a.txt' already exists.\n\nOverwrite it?");
  ASSERT_EQ(draft.Files().size(), 3u) << "the folder is left out";

  const std::string out = Folder("out");
  std::ofstream(out + "/a.txt") << "keep";
  frontEnd.messageAnswers = {kIdNo};
  ExtractFromDraft(draft, {0}, nullptr, out);
  EXPECT_EQ(Read(out + "/a.txt"), "keep");
  ExtractFromDraft(draft, {1, 2}, nullptr, out);
  EXPECT_EQ(Read(out + "/b.txt"), "new b");
  EXPECT_EQ(Read(out + "/c.txt"), "c");

  // Cancel at the question ends the run quietly, before the later files.
  std::ofstream(out + "/a.txt", std::ios::trunc) << "keep";
  std::filesystem::remove(out + "/c.txt");
  frontEnd.messageAnswers = {kIdCancel};
  EXPECT_NO_THROW(ExtractFromDraft(draft, {0, 2}, nullptr, out));
  EXPECT_EQ(Read(out + "/a.txt"), "keep");
  EXPECT_FALSE(std::filesystem::exists(out + "/c.txt"));
}

}  // namespace
}  // namespace corvane
