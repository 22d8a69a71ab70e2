#include "app/main_window/record_cells.h"

#include "app/main_window/messages.h"
#include "engine/attachments_list.h"
#include "engine/base.h"
#include "engine/users.h"
#include "platform/codepage.h"
#include "platform/guid.h"

namespace corvane {

namespace {

// Engine text in UTF-8; bytes the code page cannot decode stay as they are,
// since a cell is drawn and never fails.
std::string Shown(std::string_view text) {
  try {
    return AnsiToUtf8(text);
  } catch (const std::exception&) {
    return MessageToUtf8(text);
  }
}

// Line breaks of any kind ("\r\n", "\n", "\r") as single spaces.
std::string OnOneLine(std::string text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      line += ' ';
    } else {
      line += text[i];
    }
  }
  return line;
}

std::string ModifiedByText(const TPwdPassword& record, const TPwdField& field) {
  const std::string stored = field.RawValueIn(record);
  const TPwdBase* base = record.GetBase();
  if (stored.size() == sizeof(TGuid) && base && base->Users) {
    TGuid id;
    std::copy(stored.begin(), stored.end(), id.bytes.begin());
    if (const TPwdBaseUser* user = base->Users->FindByGuid(id)) return Shown(user->Name());
    if (!base->Users->FindByName(stored)) return std::string(sunknownuser);
  }
  return Shown(stored);
}

}  // namespace

std::string RecordCellText(const TPwdPassword& record, const TPwdField& field) {
  if (field.Kind == kKindModifiedBy) return ModifiedByText(record, field);
  return Shown(OnOneLine(field.TextIn(record)));
}

bool RecordShowsAttachment(const TPwdPassword& record) {
  return record.Files && record.Files->Count() > 0 && record.HasRights("");
}

}  // namespace corvane
