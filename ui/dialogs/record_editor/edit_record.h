#pragma once
// The record editor as the commands run it: the form laid out from the
// folder's structure, the window shown modally, and on OK the commit through
// the write bracket (another writer's save taken in, the record or folder
// found again by identifier, applied, saved). Errors are shown in a message
// box. Use from the thread of the user interface only.

#include <optional>
#include <string>
#include <vector>

#include "platform/guid.h"

class QWidget;

namespace corvane {

class TPwdBase;

// "Record properties" of record `recordId` of `base`. True when a change was
// saved; false on Cancel, for a read-only user, or after an error (shown).
bool EditRecord(QWidget* parent, TPwdBase& base, const TGuid& recordId);

// "New record" in folder `folderId` (the database's own Guid for its root),
// with the fields' default values and `initialValues` (engine text: the
// initial-values grammar of app/record_editor/initial_values.h) on top.
// `files` (full paths, UTF-8) are attached at once and the first one's name
// becomes the title. The new record's Guid when it was saved.
std::optional<TGuid> NewRecord(QWidget* parent, TPwdBase& base, const TGuid& folderId,
                               const std::string& initialValues = {}, const std::vector<std::string>& files = {});

// "Clone record...": a new record in the folder of `recordId`, filled with
// that record's values (passwords only with the right to view them).
std::optional<TGuid> CloneRecord(QWidget* parent, TPwdBase& base, const TGuid& recordId);

}  // namespace corvane
