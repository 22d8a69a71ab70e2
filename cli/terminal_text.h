#pragma once
// Text as a terminal shows it: messages, and texts from a database. Whatever
// a database holds reaches the terminal only with its control characters
// made visible, so that a title can neither move the cursor nor send the
// terminal commands (escape sequences) nor fake further lines. --json output
// is written exact and does not pass through here.

#include <string>
#include <string_view>

namespace corvane {

// `text` in UTF-8 (see MessageToUtf8) with "\n" line breaks: engine
// messages break lines with "\r" or "\r\n". Other control characters are
// made visible as in VisibleText.
std::string TerminalText(std::string text);

// UTF-8 `text` with every control character (C0, DEL, C1) written as an
// escape: "\e", "\n", "\r", "\t", "\x01", "\u009b". With `keepLines` a line
// break ("\n" or "\r\n") and a tab stay as they are, for texts of several
// lines such as notes.
std::string VisibleText(std::string_view text, bool keepLines = false);

// A name or one-line text of a database (engine text) for the terminal:
// converted to UTF-8, every control character visible.
std::string ShownName(std::string_view engineText);
// A text of several lines of a database (engine text): line breaks and tabs
// stay, other control characters are made visible.
std::string ShownText(std::string_view engineText);

}  // namespace corvane
