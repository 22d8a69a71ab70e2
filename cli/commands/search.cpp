// search: the records whose fields hold a text.

#include "app/tree/record_search.h"
#include "cli/command.h"
#include "cli/context.h"
#include "cli/json.h"
#include "cli/paths.h"
#include "cli/record_text.h"
#include "engine/base.h"
#include "engine/secure_buffer.h"
#include "platform/codepage.h"

namespace corvane {

namespace {

// Both TEXT and --field come in as UTF-8 and are converted with Utf8ToAnsi before SearchRecords.
// The fields are compared in that form, and names go back through AnsiToUtf8 for output.
std::vector<TRecordMatch> Search(TPwdBase& base, const TArguments& args) {
  const std::string text = Utf8ToAnsi(args.Argument("TEXT"));
  const std::string field = Utf8ToAnsi(args.Value("--field"));
  return SearchRecords(base, text, field);
}

// Opens the database for reading and prints the matches in one of two forms. With --json, one
// array holds an object per record, each with a fields array. Otherwise each record's path is on
// its own line, with its matching fields indented below it.
int RunSearch(TCliContext& context, const TArguments& args) {
  TPwdBase& base = context.Open(TOpenFor::Reading);
  const std::vector<TRecordMatch> matches = Search(base, args);
  // Only password fields the user may view were searched, so only those can be shown.
  const bool showPassword = args.Has("--show-password");
  std::ostream& out = context.Out();
  // Engaged only with --json. One writer spans the whole loop, so the objects of all matches end
  // up in a single outer array.
  std::optional<TJsonWriter> json;
  if (context.Json()) {
    json.emplace(out);
    json->BeginArray();
  }
  for (const TRecordMatch& match : matches) {
    if (json) {
      json->BeginObject();
      json->Member("id", match.record->Guid.ToString());
      json->Member("path", ItemPath(*match.record));
      json->Key("fields").BeginArray();
    } else {
      // In text mode the record's path stands alone. Each matching field follows it on its own
      // line, indented by four spaces.
      out << ItemPath(*match.record) << '\n';
    }
    for (const TPwdField* field : match.fields) {
      // The flag is passed on so FieldTextUtf8 decides how a password field's text appears. The
      // plain copy lives only until it has been written.
      std::string text = FieldTextUtf8(*field, *match.record, showPassword);
      if (json) {
        json->BeginObject();
        json->Member("name", AnsiToUtf8(field->Name));
        json->Member("number", field->Number);
        json->Member("text", text);
        json->EndObject();
      } else {
        out << "    " << AnsiToUtf8(field->Name) << ": ";
        PrintFieldValue(out, text, 6);
      }
      // Clears the field text so the plain value does not linger in memory after it has been
      // written.
      WipeString(text);
    }
    if (json) {
      json->EndArray();
      json->EndObject();
    }
  }
  // Closes the outer array. With no matches JSON output is an empty array, while text output
  // prints nothing at all.
  if (json) json->EndArray();
  return 0;
}

}  // namespace

// Registers search with its help text and options, and RunSearch as the code that runs it.
extern const TCommand kSearchCommand = {
    {
        .name = "search",
        .summary = "Find the records whose fields hold a text.",
        .arguments = {{"DATABASE", "the database file"}, {"TEXT", "the text to look for"}},
        .options = {{"--field", "NAME", "look only in the fields named NAME"},
                    {"--show-password", "", "show the text of matching password fields"},
                    kJsonOption,
                    kPasswordStdinOption,
                    kUserOption},
        .description = "Every record the user may see is searched, field by field, in the text the record editor "
                       "shows, without regard to case and by the rules of the user's language. Password fields "
                       "are searched only in the records where the user has the right to view passwords; they "
                       "show \"******\" unless --show-password is given. Each matching record is printed by its "
                       "path, followed by the fields that hold the text. Nothing is printed when no record "
                       "matches.",
        .example = "corvane-cli search Private.cvd gmail --field URL",
    },
    &RunSearch,
};

}  // namespace corvane
