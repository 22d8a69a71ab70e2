/*
 * Tests that choosers and the restore question reach the front end installed for each test.
 * Requests record the caller's title, filters, file name and start folder, and scripted answers
 * come back in order. An unscripted restore question answers Cancel, and the busy state is set
 * aside while each chooser is up.
 */
#include <gtest/gtest.h>

#include "app/front_end/busy_cursor.h"
#include "app/front_end/choosers.h"
#include "tests/app/scripted_front_end.h"

namespace corvane {
namespace {

using TChooser = test::TScriptedFrontEnd::TChooser;

// Members are built in order, so the front end exists before it is installed and is uninstalled
// before it is destroyed.
class Choosers : public ::testing::Test {
 protected:
  test::TScriptedFrontEnd frontEnd;
  TFrontEndInstallation installed{frontEnd};
};

// A trailing name without patterns is dropped, and empty text gives no filters.
TEST_F(Choosers, FilterTextBecomesPairsOfNameAndPatterns) {
  const std::vector<TFileFilter> filters = ParseFileFilter("Icons (*.ico)|*.ico|Bitmaps (*.bmp)|*.bmp;*.dib|Odd");
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].name, "Icons (*.ico)");
  EXPECT_EQ(filters[0].patterns, "*.ico");
  EXPECT_EQ(filters[1].patterns, "*.bmp;*.dib");
  EXPECT_TRUE(ParseFileFilter("").empty());
}

TEST_F(Choosers, RequestsCarryWhatTheCallerGaveAndAnswersComeBack) {
  frontEnd.chosenPaths = {"/home/me/Work.cvb", std::nullopt};
  BusyBegin();
  EXPECT_EQ(AskFileToSave("Choose location for Work backup", "Backup files (*.cvb)|*.cvb|All files (*.*)|*.*", "",
                          "Work", "cvb"),
            "/home/me/Work.cvb");
  EXPECT_FALSE(AskFolder("Choose folder:", "/home/me"));
  BusyEnd();
  ASSERT_EQ(frontEnd.choosers.size(), 2u);
  EXPECT_EQ(frontEnd.choosers[0].kind, TChooser::SaveFile);
  EXPECT_EQ(frontEnd.choosers[0].title, "Choose location for Work backup");
  EXPECT_EQ(frontEnd.choosers[0].fileName, "Work");
  EXPECT_EQ(frontEnd.choosers[0].filters.size(), 2u);
  EXPECT_EQ(frontEnd.choosers[1].kind, TChooser::Folder);
  EXPECT_EQ(frontEnd.choosers[1].startFolder, "/home/me");
  // BusyBegin sets true, and each chooser turns it off and back on again; BusyEnd ends with false.
  EXPECT_EQ(frontEnd.busyStates, (std::vector<bool>{true, false, true, false, true, false}))
      << "the arrow while each chooser is up";

  frontEnd.restoreChoices = {TRestoreChoice::AsNew};
  EXPECT_EQ(AskRestore("You are about to restore database 'Work' from backup.\rBut ...", "1/2/2026", "3/4/2026"),
            TRestoreChoice::AsNew);
  // The carriage return in the message reaches the front end as a newline.
  EXPECT_EQ(frontEnd.restoreQuestions.at(0).message, "You are about to restore database 'Work' from backup.\nBut ...");
  EXPECT_EQ(AskRestore("again", "", ""), TRestoreChoice::Cancel) << "unscripted: cancelled";
}

// An empty list of chosen files counts as a cancel, just like no answer.
TEST_F(Choosers, SeveralFilesComeBackInOrderAndAnEmptyChoiceIsACancel) {
  frontEnd.chosenFileLists = {std::vector<std::string>{"/home/me/a.txt", "/home/me/b.png"},
                              std::vector<std::string>{}, std::nullopt};
  EXPECT_EQ(AskFilesToOpen("Add files", "All files (*.*)|*.*", "/home/me"),
            (std::vector<std::string>{"/home/me/a.txt", "/home/me/b.png"}));
  EXPECT_FALSE(AskFilesToOpen("Add files", "", ""));
  EXPECT_FALSE(AskFilesToOpen("Add files", "", ""));
  ASSERT_EQ(frontEnd.choosers.size(), 3u);
  EXPECT_EQ(frontEnd.choosers[0].kind, TChooser::OpenFiles);
  EXPECT_EQ(frontEnd.choosers[0].startFolder, "/home/me");
  EXPECT_EQ(frontEnd.choosers[0].filters.size(), 1u);
}

}  // namespace
}  // namespace corvane
