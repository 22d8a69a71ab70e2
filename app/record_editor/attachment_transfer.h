#pragma once
// Attaching files to the record editor's list and extracting them to a
// folder, as the "Files" page does: the overwrite questions ("Yes to all"
// with several files), the progress display over the total size in KiB, and
// a failure that stops the operation but keeps what was done before it.

#include <string>
#include <vector>

namespace corvane {

class TAttachmentDraft;
class TPwdPassword;

// Asks whether an existing file or attachment may be overwritten: Yes/No for
// one file, "Yes" (default), "Yes to all", "No", "Cancel" for several, and
// remembers "Yes to all".
class TOverwriteQuestions {
 public:
  explicit TOverwriteQuestions(bool severalFiles) : several_(severalFiles) {}
  enum class TAnswer { Overwrite, Skip, Stop };
  TAnswer Ask(const std::string& utf8Name);

 private:
  bool several_;
  bool yesToAll_ = false;
};

// Attaches the files `paths` (full paths, UTF-8): folders and vanished files
// are left out; a name already in the list (without regard to case) asks to
// overwrite. Throws TError: "File '%s' is too big." before anything is
// attached, or the first file that cannot be read, "User canceled." from the
// progress display; the files attached before it stay.
void AttachToDraft(TAttachmentDraft& draft, const std::vector<std::string>& paths);

// Writes the rows `rows` of `draft` into `folder` under their names, asking
// before replacing a file there. `record` is the record as it is now (for
// data already in the database). Throws TError on the first failure.
void ExtractFromDraft(const TAttachmentDraft& draft, const std::vector<int>& rows, TPwdPassword* record,
                  const std::string& folder);

}  // namespace corvane
