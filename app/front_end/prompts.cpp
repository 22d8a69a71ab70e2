/*
 * Fills in the password and logon prompts and asks the front end in a loop. Each empty password
 * first shows an error box and is then asked again, until a password or a cancel comes back.
 * Captions get a program prefix while the main window is hidden.
 */
#include "app/front_end/prompts.h"

#include <algorithm>

#include "app/front_end/message_box.h"
#include "app/messages.h"
#include "engine/messages.h"

namespace corvane {

namespace {

std::string Caption(std::string_view caption) {
  std::string result;
  if (!FrontEnd().MainWindowVisible()) result = sprogramcaptionprefix;
  result += caption;
  return result;
}

void RefuseEmptyPassword() { MsgBox(serr_emptypromptpassword, kMbIconError); }

std::string PreselectedName(const std::vector<std::string>& userNames, bool nameEditable,
                            const std::optional<std::string>& rememberedName) {
  // Without a remembered name nothing is preselected, even when names are listed.
  if (!rememberedName) return {};
  if (std::find(userNames.begin(), userNames.end(), *rememberedName) != userNames.end()) return *rememberedName;
  // Example: with a remembered "bob" and the list {"ann"}, an editable box keeps "bob" and a fixed
  // one selects "ann"; an empty remembered name also gives "ann".
  if (nameEditable && !rememberedName->empty()) return *rememberedName;
  return userNames.empty() ? std::string() : userNames.front();
}

}  // namespace

std::optional<TSecretText> PromptPassword(std::string_view databaseName, std::string_view message) {
  TPasswordPrompt prompt;
  prompt.caption = Caption(spasswordprompt_caption);
  std::string text(message);
  // MessageText makes the "\r" a line break, so the message stands above the prompt text.
  if (!text.empty()) text += '\r';
  text += FormatMessage(spasswordprompt_text, databaseName);
  prompt.text = MessageText(text);
  prompt.note = spromptcapslocknote;
  for (;;) {
    std::optional<TSecretText> answer = FrontEnd().AskPassword(prompt);
    if (!answer || !answer->Empty()) return answer;
    RefuseEmptyPassword();
  }
}

std::optional<TLogonAnswer> PromptLogon(const std::vector<std::string>& userNames, bool nameEditable,
                                        const std::optional<std::string>& rememberedName) {
  TLogonPrompt prompt;
  prompt.caption = Caption(slogonprompt_caption);
  prompt.text = slogonprompt_text;
  prompt.note = spromptcapslocknote;
  prompt.userNames = userNames;
  prompt.nameEditable = nameEditable;
  prompt.selectedName = PreselectedName(userNames, nameEditable, rememberedName);
  for (;;) {
    std::optional<TLogonAnswer> answer = FrontEnd().AskLogon(prompt);
    if (!answer || !answer->password.Empty()) return answer;
    RefuseEmptyPassword();
    // The next attempt shows the name just entered instead of the preselected one.
    prompt.selectedName = answer->userName;
  }
}

}  // namespace corvane
