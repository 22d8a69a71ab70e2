// show: every field of one record.

#include "cli/command.h"
#include "cli/context.h"
#include "cli/json.h"
#include "cli/paths.h"
#include "cli/record_text.h"
#include "cli/terminal_text.h"
#include "engine/base.h"
#include "engine/secure_buffer.h"
#include "platform/codepage.h"

namespace corvane {

namespace {

// Opens the database for reading, resolves RECORD by path or id, and prints its fields either as
// one JSON object or as text lines.
int RunShow(TCliContext& context, const TArguments& args) {
  context.Open(TOpenFor::Reading);
  TPwdPassword& record = context.Record(args.Argument("RECORD"));
  const bool showPassword = args.Has("--show-password");
  // Done before anything is written, so a refusal leaves no partial output on the terminal.
  if (showPassword) RequirePasswordView(record);
  const TPwdFieldsList* structure = record.EffectiveStructure();
  // A record without an effective structure gets a count of zero. Text output then shows only the
  // path and id, and JSON output an empty fields array.
  const int count = structure ? structure->Count() : 0;
  if (context.Json()) {
    TJsonWriter json(context.Out());
    json.BeginObject();
    json.Member("id", record.Guid.ToString());
    json.Member("path", ItemPath(record));
    json.Key("fields").BeginArray();
    for (int i = 0; i < count; ++i) {
      // DisplayField walks the fields in display order, so index i is the editor's i-th field, not
      // the stored field number.
      const TPwdField& field = *structure->DisplayField(i);
      std::string text = FieldTextUtf8(field, record, showPassword);
      json.BeginObject();
      json.Member("name", AnsiToUtf8(field.Name));
      json.Member("number", field.Number);
      json.Member("text", text);
      json.EndObject();
      // Wipes each field's text as soon as it has been written, so a shown password does not stay
      // in memory.
      WipeString(text);
    }
    json.EndArray();
    json.EndObject();
    return 0;
  }
  std::ostream& out = context.Out();
  // Only the text form passes the path and field names through VisibleText and ShownName. The JSON
  // form writes them as they are.
  out << "Path: " << VisibleText(ItemPath(record)) << "\nId: " << record.Guid.ToString() << '\n';
  for (int i = 0; i < count; ++i) {
    const TPwdField& field = *structure->DisplayField(i);
    std::string text = FieldTextUtf8(field, record, showPassword);
    out << ShownName(field.Name) << ": ";
    PrintFieldValue(out, text, 4);
    WipeString(text);
  }
  return 0;
}

}  // namespace

// Registers show with its help text and options, and RunShow as the code that runs it.
extern const TCommand kShowCommand = {
    {
        .name = "show",
        .summary = "Show every field of a record.",
        .arguments = {{"DATABASE", "the database file"}, {"RECORD", "the record, by path or id"}},
        .options = {{"--show-password", "",
                     "show the text of password fields (needs the right to view passwords)"},
                    kJsonOption,
                    kPasswordStdinOption,
                    kUserOption},
        .description = "The fields are shown in the order of the record editor, each with its name. "
                       "Password fields show \"******\" unless --show-password is given.",
        .example = "corvane-cli show Private.cvd Work/Mail/Gmail --show-password",
    },
    &RunShow,
};

}  // namespace corvane
