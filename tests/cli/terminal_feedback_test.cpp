// What the terminal shows of the services' progress and questions, and the
// line breaks of messages.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include "app/front_end/message_box.h"
#include "cli/terminal_progress.h"
#include "cli/terminal_question.h"
#include "cli/terminal_text.h"

namespace corvane {
namespace {

// Each case gives a caption, a position out of a maximum and a width, and the exact line expected.
// The percentage always takes four columns ("  0%" to "100%"). A position above the maximum, or a
// maximum of 0, shows 100%. The caption is cut when the width is too small, and the bar is left
// out when it does not fit.
TEST(ProgressLines, FitTheWidthWithCaptionPercentageAndBar) {
  struct TCase {
    std::string caption;
    std::uint32_t position, maximum;
    std::size_t width;
    std::string line;
  };
  // A bar with n cells takes n + 3 columns: the leading space, both brackets and the cells.
  const auto bar = [](std::size_t filled, std::size_t empty) {
    return " [" + std::string(filled, '#') + std::string(empty, '.') + "]";
  };
  // At width 40 the line uses 39 columns: 12 for the caption and 5 for the percentage leave 22, so
  // the bar has 19 cells, and 50% of 19 gives 9 filled. "Ärger" is 6 bytes but 5 columns, so at
  // width 30 the bar gets 16 cells and 8 of them are filled.
  const TCase cases[] = {
      {"Adding files", 50, 100, 40, "Adding files  50%" + bar(9, 10)},  // 39 columns
      {"Adding files", 0, 100, 40, "Adding files   0%" + bar(0, 19)},
      {"Adding files", 300, 100, 40, "Adding files 100%" + bar(19, 0)},
      {"Adding files", 0, 0, 40, "Adding files 100%" + bar(19, 0)},
      {"Adding files", 1, 3, 25, "Adding files  33%"},  // no room for a bar of 10
      {"Extracting files", 7, 10, 12, "Extrac  70%"},    // the caption is cut
      {"\xC3\x84rger", 1, 2, 30, "\xC3\x84rger  50%" + bar(8, 8)},
      {"Adding files", 1, 2, 4, " 50"},
  };
  for (const TCase& c : cases) {
    const std::string line = ProgressLine(c.caption, c.position, c.maximum, c.width);
    EXPECT_EQ(line, c.line) << c.caption << " at width " << c.width;
  }
}

// A pipe is not a terminal, so nothing may be written to it. The inner block ends the progress
// object's life before the write end is closed.
TEST(ProgressLines, AreNotDrawnWhenTheOutputIsNoTerminal) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  {
    TTerminalProgress progress(fds[1]);
    progress.Start("Adding files", 10);
    progress.Step(5);
    progress.End();
  }
  ::close(fds[1]);
  char c = 0;
  // read returns 0 only at end of file once every write end is closed, so any byte the progress
  // object wrote would be read here instead.
  EXPECT_EQ(::read(fds[0], &c, 1), 0) << "nothing was written";
  ::close(fds[0]);
}

// Builds a two-paragraph question with the given buttons and the index of its default button.
TMessageRequest Question(std::vector<TMsgButton> buttons, std::size_t defaultButton = 0) {
  TMessageRequest request;
  request.text = "File 'a' already exists.\n\nOverwrite it?";
  request.buttons = std::move(buttons);
  request.defaultButton = defaultButton;
  return request;
}

// Keys are matched without regard to case or surrounding spaces, and a button's full caption works
// as well. An empty or unknown answer picks No when the question has one.
TEST(TerminalQuestions, EachButtonHasAKeyAndAnythingElseIsTheCarefulAnswer) {
  const TMessageRequest several =
      Question({{"Yes", kIdYes}, {"Yes to all", 10}, {"No", kIdNo}, {"Cancel", kIdCancel}});
  EXPECT_EQ(QuestionPrompt(several), "(y = Yes, a = Yes to all, n = No, c = Cancel) ");
  const std::pair<std::string, int> answers[] = {
      {"y", kIdYes}, {"Y", kIdYes}, {"a", 10}, {"yes to all", 10}, {" n ", kIdNo},
      {"c", kIdCancel}, {"", kIdNo}, {"sure", kIdNo},
  };
  for (const auto& [typed, result] : answers) EXPECT_EQ(AnswerOf(several, typed), result) << "'" << typed << "'";

  const TMessageRequest okCancel = Question({{"OK", kIdOk}, {"Cancel", kIdCancel}});
  // With no No button, an empty answer picks Cancel.
  EXPECT_EQ(AnswerOf(okCancel, ""), kIdCancel);
  const TMessageRequest clash = Question({{"Save", 1}, {"Skip", 2}}, 1);
  // "Skip" cannot have "s", which "Save" already has, so it gets the key "2".
  EXPECT_EQ(ButtonKeys(clash), "s2");
  EXPECT_EQ(AnswerOf(clash, "x"), 2) << "without No or Cancel the default button";
}

// "\r", "\r\n" and "\n" each become one "\n", so "\r\r" gives two line ends and an empty line.
TEST(TerminalTexts, EveryKindOfLineBreakIsOneLineEnd) {
  EXPECT_EQ(TerminalText("a\rb\r\nc\nd\r\re"), "a\nb\nc\nd\n\ne");
}

}  // namespace
}  // namespace corvane
