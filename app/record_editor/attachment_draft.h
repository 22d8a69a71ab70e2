#pragma once
// The record editor's own list of a record's attachments (the "Files" page):
// the record's attachments described by identifier, files attached from disk
// held as loaded data of their own, removals and new descriptions, all kept
// apart from the record until Commit. Qt-free; not thread-safe.
//
// Files are matched by name without regard to case. Data loaded from disk
// is held, encoded with the database's key, in a record of a private holder
// database until the commit copies them into the record's.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/guid.h"

namespace corvane {

class TPwdBase;
class TPwdFileAttach;
class TPwdPassword;

struct TDraftFile {
  TGuid guid;               // the attachment's identifier (kept by the commit)
  std::string name;         // UTF-8
  std::string description;  // UTF-8
  std::int64_t size = 0;
  std::int64_t storedSize = 0;  // 0 for data not yet in the database
  std::uint64_t creationTime = 0, lastWriteTime = 0;  // file times, 0 unknown
  std::shared_ptr<TPwdFileAttach> loaded;  // new data from disk; null: the record's data
};

class TAttachmentDraft {
 public:
  // The attachments of `record` of `base` (none for a new record: nullptr).
  TAttachmentDraft(const TPwdBase& base, TPwdPassword* record);
  ~TAttachmentDraft();
  TAttachmentDraft(const TAttachmentDraft&) = delete;
  TAttachmentDraft& operator=(const TAttachmentDraft&) = delete;

  const std::vector<TDraftFile>& Files() const { return files_; }
  bool Changed() const { return changed_; }

  // The row named `name` as FindAttachment matches names (exactly, else
  // without regard to case); -1 when none.
  int IndexOfName(const std::string& utf8Name) const;

  // The size of the file at `path` for the progress, or nullopt when it is
  // gone or a folder. Throws TError "File '%s' is too big." for 2 GiB or more.
  static std::optional<std::int64_t> AttachableSize(const std::string& path);

  // Reads the file at `path` (full path, UTF-8) into the row `replace`, or a
  // new row at the end when it is -1; returns the row. Throws TError (the
  // list unchanged) when the file cannot be read or is too big.
  int Attach(const std::string& path, int replace = -1);
  void Remove(const std::vector<int>& rows);
  void SetDescription(int row, const std::string& utf8Description);

  // Writes row `row`'s data to `path`, replacing a file there. The record's
  // data are read from `record` (the record as it is now, found again by the
  // caller); throws TError when it no longer holds the attachment. `moved`
  // hears of the bytes written.
  void Extract(int row, TPwdPassword* record, const std::string& path,
               const std::function<void(std::uint64_t bytes)>& moved = {}) const;

  // Makes `record`'s attachments equal to the list: removed ones deleted,
  // loaded data copied in (marked changed), names and descriptions set.
  // Needs the right "L" on the record when anything changed.
  void Commit(TPwdPassword& record) const;

 private:
  std::vector<TDraftFile> files_;
  std::unique_ptr<TPwdBase> holder_;
  TPwdPassword* holderRecord_ = nullptr;
  bool changed_ = false;
};

}  // namespace corvane
