#pragma once
// A message box's question asked on the terminal: the text, then one key per
// button ("y = Yes, a = Yes to all, n = No, c = Cancel"), and the key typed.

#include <string>
#include <string_view>

#include "app/front_end/front_end.h"

namespace corvane {

// The key of each button: the first letter of the caption's last word, in
// lower case ("Yes to all" is "a"), or its number from 1 when that letter is
// taken already.
std::string ButtonKeys(const TMessageRequest& request);

// The prompt line after the text: "(y = Yes, n = No) ".
std::string QuestionPrompt(const TMessageRequest& request);

// The result of the button whose key, or caption (without regard to case),
// was typed; otherwise the careful answer: No, else Cancel, else the default.
int AnswerOf(const TMessageRequest& request, std::string_view typed);

// Asks the question on the controlling terminal; without one gives the
// careful answer.
int AskOnTerminal(const TMessageRequest& request);

}  // namespace corvane
