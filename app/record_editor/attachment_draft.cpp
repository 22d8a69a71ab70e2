/*
 * Keeps an editable copy of a record's attachment list, apart from the record, until Commit. Rows
 * for existing attachments carry only their identifier, texts, sizes and times. Files added
 * through Attach are loaded into an attachment of a private record inside a holder database that
 * has the real database's password and algorithms, and the row points at that attachment. Extract
 * reads a row's data from the loaded copy or from the record. Commit does nothing when no edit was
 * made; otherwise it deletes the record's attachments that have no row left, adds the loaded ones
 * and updates names and descriptions.
 */
#include "app/record_editor/attachment_draft.h"

#include <algorithm>

#include "app/attachments/find_attachment.h"
#include "app/record_editor/messages.h"
#include "engine/attachments_file.h"
#include "engine/attachments_list.h"
#include "engine/base.h"
#include "engine/messages.h"
#include "engine/password.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/locale.h"

namespace corvane {

namespace {

// The largest size accepted is 2^31 - 1 bytes, the top of a signed 32-bit count.
constexpr std::int64_t kLargestAttachment = (std::int64_t{1} << 31) - 1;

// Only '/' separates directories here, so "a/b/c.txt" gives "c.txt", and a path without a slash is
// returned whole.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

TDraftFile Described(TPwdFileAttach& attachment) {
  TDraftFile file;
  file.guid = attachment.Guid;
  file.name = AnsiToUtf8(attachment.FileName);
  file.description = AnsiToUtf8(attachment.Comment);
  file.size = attachment.Size;
  file.storedSize = attachment.StoredSize;
  file.creationTime = attachment.GetCreationTime();
  file.lastWriteTime = attachment.GetLastWriteTime();
  return file;
}

TPwdFileAttach* RecordAttachment(TPwdPassword* record, const TGuid& guid) {
  return record && record->Files ? record->Files->Find(guid) : nullptr;
}

}  // namespace

// The holder's record is created before the rows, so Attach has somewhere to load into; a null
// record, or one without files, gives an empty list.
TAttachmentDraft::TAttachmentDraft(const TPwdBase& base, TPwdPassword* record) : holder_(std::make_unique<TPwdBase>()) {
  holder_->Password = base.Password;
  holder_->Algorithms = base.Algorithms;
  holderRecord_ = static_cast<TPwdPassword*>(holder_->Items->AddItem(kItemTypeRecord, /*loading=*/false));
  if (!record || !record->Files) return;
  for (int i = 0; i < record->Files->Count(); ++i) files_.push_back(Described(*(*record->Files)[i]));
}

// Each row's pointer is dropped first; those pointers do not own anything, and the attachments
// they name belong to holder_.
TAttachmentDraft::~TAttachmentDraft() {
  for (TDraftFile& file : files_) file.loaded.reset();
}

// The row names and the wanted name are both converted to the code page before FindAttachmentName
// compares them, matching how the engine stores names.
int TAttachmentDraft::IndexOfName(const std::string& utf8Name) const {
  return FindAttachmentName(files_.size(), [&](std::size_t i) { return Utf8ToAnsi(files_[i].name); },
                            Utf8ToAnsi(utf8Name));
}

// A missing path or a directory gives no size; a file over kLargestAttachment throws sfiletoobig,
// so a 3 GB file is refused before any reading starts.
std::optional<std::int64_t> TAttachmentDraft::AttachableSize(const std::string& path) {
  const std::optional<TFileInfo> info = FindFile(path);
  if (!info || info->IsDirectory()) return std::nullopt;
  if (static_cast<std::int64_t>(info->size) > kLargestAttachment)
    throw TError(FormatMessage(sfiletoobig, path));
  return static_cast<std::int64_t>(info->size);
}

int TAttachmentDraft::Attach(const std::string& path, int replace) {
  // The loaded data live in an attachment of the holder's record, which
  // owns it; the row only points at it.
  TPwdFilesList& loadedList = FilesOf(*holderRecord_);
  // A slot is added first, so a failed load can be undone by deleting the last entry again.
  TPwdFileAttach* loaded = loadedList.Add();
  try {
    loaded->FileName = Utf8ToAnsi(BaseName(path));
    loaded->LoadFromFile(path);
  } catch (...) {
    loadedList.Delete(loadedList.Count() - 1);
    throw;
  }
  // The deleter does nothing, because the holder's list owns the attachment and dropping the row
  // must not free it.
  std::shared_ptr<TPwdFileAttach> shared(loaded, [](TPwdFileAttach*) {});
  TDraftFile file;
  file.name = BaseName(path);
  file.size = loaded->Size;
  file.creationTime = loaded->CreationTime;
  file.lastWriteTime = loaded->LastWriteTime;
  file.loaded = std::move(shared);
  changed_ = true;
  // Replacing keeps the old row's identifier, name and description, so Commit overwrites the same
  // attachment; replacing row 2 returns 2, and an index out of range throws from at().
  if (replace >= 0) {
    TDraftFile& row = files_.at(static_cast<std::size_t>(replace));
    file.guid = row.guid;
    file.name = row.name;
    file.description = row.description;
    row = std::move(file);
    return replace;
  }
  // A new row gets a fresh identifier, which Commit will not find in the record and so adds; the
  // new row's index is returned.
  file.guid = TGuid::Create();
  files_.push_back(std::move(file));
  return static_cast<int>(files_.size()) - 1;
}

void TAttachmentDraft::Remove(const std::vector<int>& rows) {
  std::vector<int> sorted = rows;
  // Rows are erased from the highest index down, so no erasure shifts a row still to be erased;
  // rows {1, 3} erase 3 first, then 1.
  std::sort(sorted.rbegin(), sorted.rend());
  for (int row : sorted) files_.erase(files_.begin() + row);
  if (!rows.empty()) changed_ = true;
}

void TAttachmentDraft::SetDescription(int row, const std::string& utf8Description) {
  TDraftFile& file = files_.at(static_cast<std::size_t>(row));
  // An unchanged description does not mark the draft as changed.
  if (file.description == utf8Description) return;
  Utf8ToAnsi(utf8Description);  // the code page must hold it
  file.description = utf8Description;
  changed_ = true;
}

void TAttachmentDraft::Extract(int row, TPwdPassword* record, const std::string& path,
                               const std::function<void(std::uint64_t bytes)>& moved) const {
  const TDraftFile& file = files_.at(static_cast<std::size_t>(row));
  // A loaded row reads from the holder's copy; any other row reads the record's attachment with
  // the same identifier, which may be missing by now.
  TPwdFileAttach* source = file.loaded ? file.loaded.get() : RecordAttachment(record, file.guid);
  if (!source) throw TError(FormatMessage(sfilegone, file.name));
  source->SaveToFile(path, moved);
}

void TAttachmentDraft::Commit(TPwdPassword& record) const {
  // An untouched draft writes nothing, so the record's attachments stay exactly as they were.
  if (!changed_) return;
  TPwdFilesList& list = FilesOf(record);
  // The walk runs backwards, so each Delete leaves the indices still to visit valid.
  for (int i = list.Count() - 1; i >= 0; --i) {
    const TGuid guid = list[i]->Guid;
    if (std::none_of(files_.begin(), files_.end(), [&](const TDraftFile& file) { return file.guid == guid; }))
      list.Delete(i);
  }
  for (const TDraftFile& file : files_) {
    TPwdFileAttach* target = list.Find(file.guid);
    if (!target) {
      if (!file.loaded) continue;  // its data went with the record's attachment
      // A loaded row with no match in the record is a new file, and gets an attachment under the
      // row's own identifier.
      target = list.Add(file.guid);
    }
    if (file.loaded) {
      // The name and description are written onto the loaded copy before Assign, so the target
      // takes them together with the data.
      file.loaded->FileName = Utf8ToAnsi(file.name);
      file.loaded->Comment = Utf8ToAnsi(file.description);
      target->Assign(*file.loaded, /*forceLog=*/true);
    } else {
      // A row without new data changes only the name and description of the record's existing
      // attachment.
      target->SetFileName(Utf8ToAnsi(file.name));
      target->SetComment(Utf8ToAnsi(file.description));
    }
  }
}

}  // namespace corvane
