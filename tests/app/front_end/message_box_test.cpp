/*
 * Tests message boxes, the busy cursor, front-end installation and progress reporting against a
 * test::TScriptedFrontEnd that records each request it receives. Each fixture test installs that
 * front end for its own lifetime. It then calls MsgBox, CustomMsgBox, ShowError, the Busy
 * functions or the progress types, and checks the recorded buttons, icon, title, text, busy
 * changes and progress lines. User answers come from lists the test fills beforehand, such as
 * messageAnswers, messageChecks and cancelAtStep.
 */
#include <gtest/gtest.h>

#include "app/front_end/busy_cursor.h"
#include "app/front_end/message_box.h"
#include "app/front_end/progress_display.h"
#include "platform/error.h"
#include "tests/app/scripted_front_end.h"

namespace corvane {
namespace {

class MessageBox : public ::testing::Test {
 protected:
  // Declared before `installed`, so the front end is built first and outlives the installation
  // that refers to it.
  test::TScriptedFrontEnd frontEnd;
  // Routes every message and progress call to frontEnd for the length of each test.
  TFrontEndInstallation installed{frontEnd};
};

// Flattens the requested buttons to caption and result pairs, so whole lists compare in one
// EXPECT_EQ.
std::vector<std::pair<std::string, int>> Buttons(const TMessageRequest& request) {
  std::vector<std::pair<std::string, int>> buttons;
  for (const TMsgButton& button : request.buttons) buttons.emplace_back(button.caption, button.result);
  return buttons;
}

TEST_F(MessageBox, FlagsChooseButtonsIconTitleAndDefault) {
  using TButtons = std::vector<std::pair<std::string, int>>;
  // One row per flag combination: the buttons in order, the icon, the title chosen from the icon,
  // and the result returned when no answer is scripted, which is that of the default button.
  // kMbDefButton3 picks Ignore (5) among three buttons, but with only Retry and Cancel it falls
  // back to the first, Retry (4).
  struct TCase {
    std::uint32_t flags;
    TButtons buttons;
    TMsgIcon icon;
    std::string title;
    int enterResult;
  } const cases[] = {
      {kMbOk, {{"OK", 1}}, TMsgIcon::None, "", 1},
      {kMbOkCancel | kMbIconError, {{"OK", 1}, {"Cancel", 2}}, TMsgIcon::Error, "Error", 1},
      {kMbAbortRetryIgnore | kMbIconWarning | kMbDefButton3, {{"Abort", 3}, {"Retry", 4}, {"Ignore", 5}},
       TMsgIcon::Warning, "Warning", 5},
      {kMbYesNoCancel | kMbIconQuestion | kMbDefButton2, {{"Yes", 6}, {"No", 7}, {"Cancel", 2}},
       TMsgIcon::Question, "Confirmation", 7},
      {kMbYesNo | kMbIconInformation, {{"Yes", 6}, {"No", 7}}, TMsgIcon::Information, "Information", 6},
      {kMbRetryCancel | kMbDefButton3, {{"Retry", 4}, {"Cancel", 2}}, TMsgIcon::None, "", 4},
      {kMbOk | kMbHelp, {{"OK", 1}, {"Help", 15}}, TMsgIcon::None, "", 1},
  };
  for (const TCase& c : cases) {
    frontEnd.messages.clear();
    EXPECT_EQ(MsgBox("Text", c.flags), c.enterResult) << "flags " << c.flags;
    // ASSERT ends the row before messages[0] is read when not exactly one box was shown.
    ASSERT_EQ(frontEnd.messages.size(), 1u);
    EXPECT_EQ(Buttons(frontEnd.messages[0]), c.buttons) << "flags " << c.flags;
    EXPECT_EQ(frontEnd.messages[0].icon, c.icon);
    EXPECT_EQ(frontEnd.messages[0].title, c.title);
  }
  // A title passed as the third argument replaces the one chosen from the icon.
  MsgBox("Text", kMbIconError, "Own title");
  EXPECT_EQ(frontEnd.messages.back().title, "Own title");
  // A scripted answer overrides the default button, which for kMbYesNo would be Yes.
  frontEnd.messageAnswers = {kIdNo};
  EXPECT_EQ(MsgBox("Text", kMbYesNo), kIdNo);
}

TEST_F(MessageBox, TextIsCutAndEveryKindOfLineBreakShowsTheSame) {
  // CR, LF and CR LF each become one LF; LF followed by CR counts as two breaks and leaves an
  // empty line.
  MsgBox("one\rtwo\nthree\r\nfour\n\rfive", kMbOk);
  EXPECT_EQ(frontEnd.messages.back().text, "one\ntwo\nthree\nfour\n\nfive");

  // The CR LF pair counts as two characters toward the 4000 limit, so after 3999 'a' only one
  // break fits and 'b' is dropped.
  MsgBox(std::string(3999, 'a') + "\r\nb", kMbOk);
  EXPECT_EQ(frontEnd.messages.back().text, std::string(3999, 'a') + "\n") << "the pair counts two characters";

  std::string accented;
  // Each 'é' is two bytes in UTF-8, so 4001 characters are cut to 4000 characters, 8000 bytes.
  for (int i = 0; i < 4001; ++i) accented += "é";
  MsgBox(accented, kMbOk);
  EXPECT_EQ(frontEnd.messages.back().text.size(), 4000u * 2) << "cut by characters, never inside one";
}

TEST_F(MessageBox, CustomButtonsMarkTheDefaultAndAddTheCheckBox) {
  // kMsgDefaultButton is or'ed into a result to mark the default; it is stripped from the shown
  // result and becomes the zero-based defaultButton index.
  const TMsgButton buttons[] = {{"Replace", 10}, {"Keep both", 11 | kMsgDefaultButton}, {"Help", kIdHelp}};
  frontEnd.messageChecks = {true};
  // Enter picks the default "Keep both" (11), and the checked box adds kMsgChecked.
  EXPECT_EQ(CustomMsgBox("File exists.", "Copy", "Size: 10 bytes\rDate: today", "Do this for all", buttons,
                         TMsgIcon::Warning),
            11 + kMsgChecked);
  const TMessageRequest& shown = frontEnd.messages.back();
  EXPECT_EQ(Buttons(shown), (std::vector<std::pair<std::string, int>>{{"Replace", 10}, {"Keep both", 11}, {"Help", 15}}));
  EXPECT_EQ(shown.defaultButton, 1u);
  EXPECT_EQ(shown.details, "Size: 10 bytes\nDate: today");
  EXPECT_EQ(shown.checkBoxCaption, "Do this for all");
  EXPECT_EQ(shown.title, "Copy");

  // With an empty check-box caption no box is shown, so the scripted check adds nothing and the
  // result stays 11.
  frontEnd.messageChecks = {true};
  EXPECT_EQ(CustomMsgBox("No box.", "", "", "", buttons, TMsgIcon::None), 11) << "no check box, nothing added";
}

TEST_F(MessageBox, InvalidCustomButtonsAreRefused) {
  const std::vector<TMsgButton> none;
  const TMsgButton noCaption[] = {{"OK", 1}, {"", 2}};
  const TMsgButton badResult[] = {{"OK", 200}};
  try {
    CustomMsgBox("x", "", "", "", none, TMsgIcon::None);
    ADD_FAILURE();
  } catch (const TError& error) {
    EXPECT_STREQ(error.what(), "CustomMsgBox: Invalid number of buttons description parameters.");
  }
  // Buttons are numbered from 1 in the message, so the empty caption of the second entry is #2.
  try {
    CustomMsgBox("x", "", "", "", noCaption, TMsgIcon::None);
    ADD_FAILURE();
  } catch (const TError& error) {
    EXPECT_STREQ(error.what(), "CustomMsgBox: Invalid button description parameter (#2).");
  }
  // No request reaches the front end for any of the three refused calls.
  EXPECT_THROW(CustomMsgBox("x", "", "", "", badResult, TMsgIcon::None), TError);
  EXPECT_TRUE(frontEnd.messages.empty());
}

TEST_F(MessageBox, ShowErrorPutsThePrefixOnItsOwnLine) {
  // The prefix and the error text are joined by one LF, and the error icon is used.
  ShowError(TError("Access denied."), "Cannot save.");
  EXPECT_EQ(frontEnd.messages.back().text, "Cannot save.\nAccess denied.");
  EXPECT_EQ(frontEnd.messages.back().icon, TMsgIcon::Error);
  ShowError(TError("Access denied."));
  EXPECT_EQ(frontEnd.messages.back().text, "Access denied.");
}

TEST_F(MessageBox, EngineTextInAMessageReachesTheFrontEndInUtf8) {
  // The single non-ASCII byte of the engine text arrives as a two-byte UTF-8 sequence.
  ShowError(TError("User 'Cl\xE9rk' is disabled."), "Unable to verify user or group:");
  EXPECT_EQ(frontEnd.messages.back().text, "Unable to verify user or group:\nUser 'Cl\xC3\xA9rk' is disabled.");
}

TEST_F(MessageBox, BusyCursorNestsAndGivesWayToMessages) {
  // Only the change from depth 0 to 1 is reported, so the second BusyBegin adds nothing to
  // busyStates.
  BusyBegin();
  BusyBegin();
  BusyEnd();
  EXPECT_TRUE(frontEnd.Busy()) << "one BusyBegin is still open";
  // The cursor is switched off while the box is up and on again after it, giving false then true.
  MsgBox("Question", kMbYesNo);
  EXPECT_EQ(frontEnd.busyStates, (std::vector<bool>{true, false, true})) << "arrow while the box is up";
  BusyEnd();
  EXPECT_FALSE(frontEnd.Busy());
  // This call is one more than the opens; the depth stays 0, as the next BusyBegin shows.
  BusyEnd();
  EXPECT_EQ(BusyDepth(), 0);
  BusyBegin();
  EXPECT_TRUE(frontEnd.Busy()) << "an extra BusyEnd did not count below zero";
  BusyEnd();
}

TEST(FrontEndInstallation, LastsAsLongAsItsObjectAndShowingWithoutOneIsAnError) {
  // No fixture installs a front end here, so showing a message throws TError.
  EXPECT_EQ(InstalledFrontEnd(), nullptr);
  EXPECT_THROW(MsgBox("x", kMbOk), TError);
  test::TScriptedFrontEnd outer, inner;
  TFrontEndInstallation outerInstalled(outer);
  {
    // The newer installation takes over and, when destroyed, gives the calls back to the outer
    // one.
    TFrontEndInstallation innerInstalled(inner);
    MsgBox("to inner", kMbOk);
  }
  MsgBox("to outer", kMbOk);
  EXPECT_EQ(inner.MessageTexts(), std::vector<std::string>{"to inner"});
  EXPECT_EQ(outer.MessageTexts(), std::vector<std::string>{"to outer"});
}

TEST_F(MessageBox, ProgressCancelStopsTheOperationAtItsNextStep) {
  // The front end reports a cancel at the second step; that Step throws after its line is
  // recorded.
  frontEnd.cancelAtStep = 2;
  std::vector<int> done;
  try {
    // Declared inside the try block, so its destructor runs while the error unwinds and writes the
    // "end" line.
    TProgressDisplay progress("Adding files", 3);
    for (int i = 1; i <= 3; ++i) {
      progress.Step("/home/me/file" + std::to_string(i), i);
      done.push_back(i);
    }
    ADD_FAILURE() << "not cancelled";
  } catch (const TError& error) {
    EXPECT_STREQ(error.what(), "User canceled.");
    EXPECT_EQ(error.Kind(), TErrorKind::Cancelled);
  }
  EXPECT_EQ(done, std::vector<int>{1});
  EXPECT_EQ(frontEnd.progress, (std::vector<std::string>{"start Adding files 3", "step /home/me/file1 1",
                                                         "step /home/me/file2 2", "end"}));
}

TEST_F(MessageBox, EngineProgressGoesToTheFrontEnd) {
  // Show maps to a start line, Position to a step line whose empty text leaves two spaces, and
  // Close to an end line.
  const TProgressCallback callback = FrontEndProgress();
  callback(100, "Saving", TProgressAction::Show);
  callback(40, "", TProgressAction::Position);
  callback(0, "", TProgressAction::Close);
  EXPECT_EQ(frontEnd.progress, (std::vector<std::string>{"start Saving 100", "step  40", "end"}));
  // With a cancel scripted, a Position call throws just as Step does.
  frontEnd.cancelAtStep = 1;
  EXPECT_THROW(callback(50, "", TProgressAction::Position), TError);
}

}  // namespace
}  // namespace corvane
