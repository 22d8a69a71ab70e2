/*
 * Turns record fields into printable UTF-8, masking password fields unless they are asked for, and
 * prints multi-line values aligned under their first line.
 */
#include "cli/record_text.h"

#include "cli/terminal_text.h"
#include "engine/fields.h"
#include "engine/messages.h"
#include "engine/password.h"
#include "engine/secure_buffer.h"
#include "platform/codepage.h"

namespace corvane {

std::string FieldTextUtf8(const TPwdField& field, const TPwdPassword& record, bool showPassword) {
  if (field.Kind != kKindPassword) return AnsiToUtf8(field.TextIn(record));
  // The revealed password is wiped after use, whether it is shown or masked. Any non-empty
  // password is replaced by the mask text.
  std::string stored = field.RevealedTextIn(record);
  const bool empty = stored.empty();
  std::string text = showPassword ? AnsiToUtf8(stored) : empty ? std::string() : std::string(spwdhiddenvalue);
  WipeString(stored);
  return text;
}

void RequirePasswordView(const TPwdPassword& record) { record.RequireRights("V"); }

void PrintFieldValue(std::ostream& out, std::string_view text, std::size_t indent) {
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // A '\r' before each '\n' is dropped, so values with CRLF line ends print without stray
    // carriage returns.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string shown = VisibleText(line);
    out << shown;
    WipeString(shown);
    if (end == std::string_view::npos) break;
    // With indent 4, "a\nb" prints "a", a line end, four spaces and "b", then the final line end.
    out << '\n' << std::string(indent, ' ');
    start = end + 1;
  }
  out << '\n';
}

}  // namespace corvane
