/*
 * Asks a message box's question on the terminal and turns the typed line back into a button
 * result. ButtonKeys gives one key per button, and both QuestionPrompt and AnswerOf call it, so
 * the keys shown are the keys accepted. AskOnTerminal writes the text and prompt to /dev/tty,
 * reads one line and passes it to AnswerOf. An unmatched answer, or no terminal at all, falls to
 * CarefulAnswer.
 */
#include "cli/terminal_question.h"

#include <fcntl.h>
#include <unistd.h>

#include "app/front_end/message_box.h"
#include "cli/terminal_text.h"
#include "cli/write_all.h"
#include "platform/unique_fd.h"

namespace corvane {

namespace {

// ASCII only: bytes outside A-Z, including UTF-8 lead and continuation bytes, pass unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// No wins over Cancel whatever the button order; only when neither exists is the default button's
// result used, and at() throws when defaultButton is out of range.
int CarefulAnswer(const TMessageRequest& request) {
  for (const int careful : {kIdNo, kIdCancel})
    for (const TMsgButton& button : request.buttons)
      if (button.result == careful) return careful;
  return request.buttons.at(request.defaultButton).result;
}

}  // namespace

std::string ButtonKeys(const TMessageRequest& request) {
  std::string keys;
  for (std::size_t i = 0; i < request.buttons.size(); ++i) {
    const std::string& caption = request.buttons[i].caption;
    const std::size_t lastWord = caption.find_last_of(' ');
    // Example: "Yes to all" has its last space at index 6, so the key is caption[7], 'a'; "No" has
    // no space, so its key is 'n'.
    char key = Lower(caption.at(lastWord == std::string::npos ? 0 : lastWord + 1));
    // Example: with buttons "No" and "None", the second button's 'n' is taken, so with i = 1 it
    // gets '2'.
    if (keys.find(key) != std::string::npos || key == ' ') key = static_cast<char>('1' + i);
    keys += key;
  }
  return keys;
}

std::string QuestionPrompt(const TMessageRequest& request) {
  const std::string keys = ButtonKeys(request);
  std::string prompt = "(";
  for (std::size_t i = 0; i < request.buttons.size(); ++i) {
    if (i > 0) prompt += ", ";
    prompt += keys[i];
    prompt += " = " + request.buttons[i].caption;
  }
  return prompt + ") ";
}

int AnswerOf(const TMessageRequest& request, std::string_view typed) {
  typed = Trimmed(typed);
  const std::string keys = ButtonKeys(request);
  // A single character is matched as a key, anything else against whole captions; the first
  // matching button wins.
  for (std::size_t i = 0; i < request.buttons.size(); ++i)
    if ((typed.size() == 1 && Lower(typed[0]) == keys[i]) || SameText(typed, request.buttons[i].caption))
      return request.buttons[i].result;
  return CarefulAnswer(request);
}

int AskOnTerminal(const TMessageRequest& request) {
  // Opening /dev/tty reaches the controlling terminal even when stdin and stdout are redirected;
  // O_NOCTTY keeps the open from making it the controlling terminal.
  TUniqueFd tty(::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY));
  if (tty.Get() < 0) return CarefulAnswer(request);
  WriteAll(tty.Get(), TerminalText(request.text) + "\n" + QuestionPrompt(request));
  std::string answer;
  char c = 0;
  while (::read(tty.Get(), &c, 1) == 1 && c != '\n') answer += c;
  return AnswerOf(request, answer);
}

}  // namespace corvane
