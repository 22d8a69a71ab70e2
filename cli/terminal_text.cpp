/*
 * Makes messages and database texts printable without letting their control bytes act on the
 * terminal. TerminalText converts a message to UTF-8, turns its "\r" line breaks into "\n" and
 * hands the result to VisibleText. VisibleText copies UTF-8 byte by byte and replaces control
 * bytes and two-byte C1 sequences with escapes. ShownName and ShownText convert from the engine's
 * code page first and differ only in keepLines.
 */
#include "cli/terminal_text.h"

#include <cstdio>

#include "platform/codepage.h"

namespace corvane {

namespace {

std::string Escape(unsigned code) {
  switch (code) {
    case 0x1B: return "\\e";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: break;
  }
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, code < 0x80 ? "\\x%02x" : "\\u%04x", code);
  return buffer;
}

}  // namespace

std::string TerminalText(std::string text) {
  text = MessageToUtf8(text);
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A lone "\r" becomes "\n"; in "\r\n" the "\r" is dropped, leaving a single "\n".
    if (text[i] != '\r')
      lines += text[i];
    else if (i + 1 >= text.size() || text[i + 1] != '\n')
      lines += '\n';
  }
  return VisibleText(lines, /*keepLines=*/true);
}

std::string VisibleText(std::string_view text, bool keepLines) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // C1 controls are U+0080-U+009F: 0xC2 0x80-0x9F in UTF-8.
    if (byte == 0xC2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80) {
      shown += Escape(static_cast<unsigned char>(text[++i]));
      continue;
    }
    const bool control = byte < 0x20 || byte == 0x7F;
    // A "\r" not followed by "\n" is escaped even with keepLines, because it would send the cursor
    // back over the line.
    const bool lineBreak = byte == '\n' || byte == '\t' || (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
    if (!control || (keepLines && lineBreak)) {
      shown += text[i];
    } else {
      shown += Escape(byte);
    }
  }
  return shown;
}

std::string ShownName(std::string_view engineText) { return VisibleText(AnsiToUtf8(engineText)); }

std::string ShownText(std::string_view engineText) { return VisibleText(AnsiToUtf8(engineText), true); }

}  // namespace corvane
