#pragma once
// Attaching files to the record editor's list and extracting them to a
// folder, as the "Files" page does: the overwrite question ("Yes to all"
// with several files, TOverwriteQuestion), the progress display over the
// total size in KiB, and a failure that stops the operation but keeps what
// was done before it. Cancelling the question ends the run quietly.

#include <string>
#include <vector>

namespace corvane {

class TAttachmentDraft;
class TPwdPassword;

// Attaches the files `paths` (full paths, UTF-8): folders and vanished files
// are left out; a name already in the list (without regard to case) asks to
// overwrite. Throws TError: "File '%s' is too big." before anything is
// attached, or the first file that cannot be read, "User canceled." from the
// progress display; the files attached before it stay.
void AttachToDraft(TAttachmentDraft& draft, const std::vector<std::string>& paths);

// Writes the rows `rows` of `draft` into `folder` as ExtractFiles does (safe
// names, the overwrite question, the progress "Extracting files"). `record`
// is the record as it is now (for data already in the database). Throws
// TError on the first failure; a cancel ends the run quietly.
void ExtractFromDraft(const TAttachmentDraft& draft, const std::vector<int>& rows, TPwdPassword* record,
                  const std::string& folder);

}  // namespace corvane
