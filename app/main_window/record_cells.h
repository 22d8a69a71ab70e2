#pragma once
// What a cell of the record list shows. Reads the record without binding it,
// so that the list may draw from const records.

#include <string>

#include "engine/fields.h"
#include "engine/password.h"

namespace corvane {

// The text of `field` (a field of the record's structure) in `record`, in
// UTF-8 on one line: the field's display text with every line break of a
// multi-line text shown as a space. "Modified by" shows the name of the
// database user it names: a user's name as stored, or for an identifier
// (older files) the name of the user who has it, "<unknown>" when none has.
std::string RecordCellText(const TPwdPassword& record, const TPwdField& field);

// Whether the record carries the attachment marker: it has attached files
// and the user may see it.
bool RecordShowsAttachment(const TPwdPassword& record);

}  // namespace corvane
