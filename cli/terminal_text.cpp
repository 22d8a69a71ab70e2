#include "cli/terminal_text.h"

#include "platform/codepage.h"

namespace corvane {

std::string TerminalText(std::string text) {
  text = MessageToUtf8(text);
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r')
      lines += text[i];
    else if (i + 1 >= text.size() || text[i + 1] != '\n')
      lines += '\n';
  }
  return lines;
}

}  // namespace corvane
