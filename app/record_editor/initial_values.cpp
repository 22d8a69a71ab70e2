/*
 * Reads and writes the initial-values text of a new record. Parsing splits the text at commas
 * outside quotes, trims each entry, splits it at its first '=', and unquotes name and value; in
 * the value the line-break mark becomes CR LF again. CloneRecordText writes the same form, marking
 * line breaks and quoting each value, so its output parses back into the icon entry and one entry
 * per written field.
 */
#include "app/record_editor/initial_values.h"

#include "engine/fields.h"
#include "engine/password.h"
#include "platform/locale.h"

namespace corvane {

namespace {

constexpr char kLineBreakMark = '\1';

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  // The length runs from the first to the last non-blank character inclusive: in " ab " first is 1
  // and last is 2, giving "ab".
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// `text` without its surrounding double quotes, a doubled quote inside
// giving one. A text that does not start with a quote stays as it is.
std::string Unquoted(std::string_view text) {
  if (text.empty() || text.front() != '"') return std::string(text);
  text.remove_prefix(1);
  if (!text.empty() && text.back() == '"') text.remove_suffix(1);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    // Skips the second quote of a doubled pair so it yields one: a""b gives a"b. A single quote
    // inside is kept as it is.
    if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') ++i;
  }
  return out;
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

// Every line break (CR LF, a lone CR or LF) as the mark, and back.
std::string MarkLineBreaks(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      out += kLineBreakMark;
      // A CR directly followed by LF is one break and gives one mark, so CR LF, a lone CR and a
      // lone LF each become a single mark.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string UnmarkLineBreaks(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == kLineBreakMark)
      out += "\r\n";
    else
      out += c;
  }
  return out;
}

std::vector<std::string_view> SplitOutsideQuotes(std::string_view text) {
  std::vector<std::string_view> parts;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Every quote flips the state, so a doubled quote flips it twice and leaves it as it was; the
    // comma in "x,y" inside quotes does not split.
    if (text[i] == '"') quoted = !quoted;
    if (text[i] == ',' && !quoted) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  // The last piece is always added, so empty text yields one empty entry, which the parser drops
  // for having no '='.
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

std::vector<TInitialValue> ParseInitialValues(std::string_view text) {
  std::vector<TInitialValue> values;
  for (std::string_view entry : SplitOutsideQuotes(text)) {
    entry = Trimmed(entry);
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) continue;
    // Only the name is trimmed after the split: in a= "x" the value keeps its leading space, so it
    // does not start with a quote and stays as it is, quotes included.
    values.push_back({Unquoted(Trimmed(entry.substr(0, equals))),
                      Unquoted(UnmarkLineBreaks(entry.substr(equals + 1)))});
  }
  return values;
}

TPwdField* InitialValueField(const TPwdFieldsList& structure, std::string_view name) {
  // The icon entry selects no field, even if a field carries that name, because this test comes
  // before the lookup by name.
  if (name == kIconEntryName) return nullptr;
  // A field's own name wins over the special forms: a field named "@url@" is chosen before the
  // first address field.
  if (TPwdField* field = structure.FieldByName(name)) return field;
  if (name.starts_with("@#")) {
    const std::optional<std::int32_t> number = ParseInteger(name.substr(2));
    return number ? structure.FieldByNumber(*number) : nullptr;
  }
  if (name == "@title@") return structure.TitleField();
  if (name == "@url@") return structure.FieldByKind(kKindUrl);
  if (name == "@password@") return structure.FieldByKind(kKindPassword);
  return nullptr;
}

std::string CloneRecordText(TPwdPassword& record, bool withPasswords) {
  // The icon comes first and every entry ends with a comma; the trailing comma leaves an empty
  // last piece that the parser skips.
  std::string text = std::string(kIconEntryName) + "=" + std::to_string(record.IconIndex) + ",";
  TPwdFieldsList* structure = record.Bind();
  if (!structure) return text;
  for (int i = 0; i < structure->Count(); ++i) {
    const TPwdField& field = *(*structure)[i];
    if (field.Kind == kKindPassword && !withPasswords) continue;
    std::string value = field.Kind == kKindPassword ? field.RevealedText() : field.AsString();
    text += "@#" + std::to_string(field.Number) + "=" + Quoted(MarkLineBreaks(value)) + ",";
    // Zeroes the plain copy of the value, which for a password field holds the revealed text.
    std::fill(value.begin(), value.end(), '\0');
  }
  return text;
}

}  // namespace corvane
