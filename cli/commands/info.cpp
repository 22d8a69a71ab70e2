// info: what a database file tells without its password.

#include "cli/command.h"
#include "cli/context.h"
#include "cli/json.h"
#include "cli/terminal_text.h"
#include "engine/base.h"
#include "engine/dbfile.h"
#include "platform/clock.h"
#include "platform/codepage.h"

namespace corvane {

namespace {

// The shape of the tree, as the plain part of the file keeps it.
struct TTreeShape {
  // Counts of folders and records over the whole walk; depth is the deepest folder level reached.
  int folders = 0;  // below the root
  int records = 0;
  int depth = 0;  // levels of folders below the root
  int expired = 0;
};

// Walks the tree depth first and adds every folder and record below `folder` to `shape`. `level`
// is the depth of `folder`, 0 for the root. For root → A → B: A gives folders 1 and depth 1, then
// B gives folders 2 and depth 2.
void Measure(TPwdFolder& folder, int level, double now, TTreeShape& shape) {
  shape.depth = std::max(shape.depth, level);
  for (TPwdItem* item : folder.Items->Items()) {
    if (item->IsFolder()) {
      ++shape.folders;
      Measure(static_cast<TPwdFolder&>(*item), level + 1, now, shape);
      continue;
    }
    ++shape.records;
    auto& record = static_cast<TPwdPassword&>(*item);
    // A record whose structure cannot be bound, or whose structure has no expiry field, counts as
    // not expired.
    TPwdFieldsList* structure = record.Bind();
    const TPwdField* expires = structure ? structure->FieldByKind(kKindExpires) : nullptr;
    const double date = expires ? expires->AsDate() : 0;
    // A date of 0 means there is no expiry date. Only dates strictly before `now` count as
    // expired.
    if (date != 0 && date < now) ++shape.expired;
  }
}

int RunInfo(TCliContext& context, const TArguments&) {
  // The header is read on its own to get the id. When it cannot be read, or its Guid is null, the
  // id is printed empty.
  const auto header = ReadDbFileHeader(context.DatabasePath());
  // OpenForListing is used instead of Open because this command asks for no password.
  TPwdBase& base = context.OpenForListing();
  TTreeShape shape;
  // One clock reading is used for every record, so all records are judged against the same moment.
  Measure(base, 0, Clock().Now(), shape);
  const std::string version = FormatVersionText(base.FormatVersion);
  const std::string id = header && !header->Guid.IsNull() ? header->Guid.ToString() : std::string();
  if (context.Json()) {
    TJsonWriter json(context.Out());
    json.BeginObject();
    json.Member("name", AnsiToUtf8(base.Name));
    json.Member("description", AnsiToUtf8(base.Description));
    json.Member("id", id);
    json.Member("formatVersion", version);
    json.Member("saveCounter", base.SaveCounter);
    json.Member("folders", shape.folders);
    json.Member("records", shape.records);
    json.Member("depth", shape.depth);
    json.Member("expiredRecords", shape.expired);
    json.EndObject();
    // The JSON form returns here and skips the text lines below.
    return 0;
  }
  std::ostream& out = context.Out();
  // The text form shows the name and description through ShownName, while the JSON form converts
  // them with AnsiToUtf8.
  out << "Name: " << ShownName(base.Name) << '\n'
      << "Description: " << ShownName(base.Description) << '\n'
      << "Id: " << id << '\n'
      << "Format version: " << version << '\n'
      << "Save counter: " << base.SaveCounter << '\n'
      << "Folders: " << shape.folders << " (" << shape.depth << " levels deep)\n"
      << "Records: " << shape.records << '\n'
      << "Expired records: " << shape.expired << '\n';
  return 0;
}

}  // namespace

extern const TCommand kInfoCommand = {
    {
        .name = "info",
        .summary = "Show what a database tells without its password.",
        .arguments = {{"DATABASE", "the database file"}},
        .options = {kJsonOption},
        .description = "No password is asked: the name, description, id, format version and save "
                       "counter, the number of folders and records, how deep the folders nest, and how "
                       "many records have expired are kept readable in every database file.",
        .example = "corvane-cli info Private.cvd",
    },
    &RunInfo,
};

}  // namespace corvane
