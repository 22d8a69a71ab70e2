/*
 * Turns the --field NAME=VALUE and --ask-field NAME options into checked values for one record.
 * Each name goes through SettableField, which looks it up in `structure` and refuses unknown
 * fields and those of an unlogged kind. Each value is converted to the database code page, held as
 * TSecretText and checked against its field before it is kept. The returned values hold pointers
 * to fields of `structure`, so it must outlive them.
 */
#include "cli/commands/field_values.h"

#include "cli/command.h"
#include "cli/context.h"
#include "cli/messages.h"
#include "engine/fields.h"
#include "engine/messages.h"
#include "platform/codepage.h"

namespace corvane {

namespace {

// The field `utf8Name` of `structure`, if the command line may set it.
TPwdField& SettableField(TPwdFieldsList& structure, const std::string& utf8Name) {
  TPwdField* field = structure.FieldByName(Utf8ToAnsi(utf8Name));
  if (!field) throw TError(FormatMessage(scli_unknownfield, utf8Name));
  // Fields of an unlogged kind are refused here for both options, not only for --field.
  if (IsUnloggedKind(field->Kind)) throw TError(FormatMessage(scli_systemfield, utf8Name));
  return *field;
}

}  // namespace

std::vector<TFieldValue> GivenFieldValues(TCliContext& context, const TArguments& args,
                                          TPwdFieldsList& structure, std::string_view command) {
  std::vector<TFieldValue> values;
  for (const std::string& given : args.Values("--field")) {
    // The name is everything before the first '=', so the value may itself contain '=': "Note=a=b"
    // sets Note to "a=b". Both "=x" and a text with no '=' are usage errors.
    const std::size_t equals = given.find('=');
    if (equals == std::string::npos || equals == 0)
      throw TUsageError(FormatMessage(scli_fieldsyntax, given), command);
    const std::string name = given.substr(0, equals);
    TPwdField& field = SettableField(structure, name);
    // Only --field refuses password fields; --ask-field below accepts them because their value is
    // read through the context's secrets.
    if (field.Kind == kKindPassword) throw TError(FormatMessage(scli_passwordargument, name));
    TSecretText text(Utf8ToAnsi(std::string_view(given).substr(equals + 1)));
    CheckFieldText(field, text.Text());
    values.push_back({&field, std::move(text)});
  }
  // All asked fields come after all --field values, so a field named by both options appears twice
  // in the result.
  for (const std::string& name : args.Values("--ask-field")) {
    TPwdField& field = SettableField(structure, name);
    TSecretText text(ToEngineText(context.Secrets().Read(FormatMessage(scli_promptfield, name))).Text());
    CheckFieldText(field, text.Text());
    values.push_back({&field, std::move(text)});
  }
  return values;
}

}  // namespace corvane
