/*
 * Tests AcceptFolderPath. A blank path is refused with a message, and an existing folder passes
 * without a question. A missing folder passes only when the user answers Yes.
 */
#include "app/locations/add_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/front_end/message_box.h"
#include "app/messages.h"
#include "tests/app/app_test_support.h"

namespace corvane {
namespace {

class AddFolder : public test::TAppTest {};

TEST_F(AddFolder, AnEmptyPathIsRefusedAndAMissingFolderNeedsYes) {
  EXPECT_FALSE(AcceptFolderPath("  "));
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_EQ(frontEnd.messages[0].text, saddfolder_nopath);

  EXPECT_TRUE(AcceptFolderPath(program.Path()));  // exists: no question
  EXPECT_EQ(frontEnd.messages.size(), 1u);

  const std::string missing = program / "not there";
  frontEnd.messageAnswers = {kIdNo, kIdYes};
  EXPECT_FALSE(AcceptFolderPath(missing));
  EXPECT_TRUE(AcceptFolderPath(missing));
  ASSERT_EQ(frontEnd.messages.size(), 3u);
  std::string question(saddfolder_missing);
  // The box shows each CR as LF, so the expected question is converted the same way.
  std::replace(question.begin(), question.end(), '\r', '\n');  // as the message box shows it
  EXPECT_EQ(frontEnd.messages[2].text, question);
}

}  // namespace
}  // namespace corvane
