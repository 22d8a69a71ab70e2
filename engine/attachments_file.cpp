/*
 * Implements one attachment: moving data into and out of encrypted blocks, reading the block's
 * file information only when asked, renaming, and copying within and across databases. OpenContent
 * looks for the data in this order: an in-memory temporary file, an on-disk temporary file, then a
 * range of the database file's archive region, either a block of its own or a member of a shared
 * unit. Writers (LoadFromFile, SetData, CopyBlockFrom) always build a fresh temporary file and
 * then call MarkDataChanged, so the next save rewrites the archive. Changes check the record's
 * rights first, except while the database is loading.
 */
#include "engine/attachments_file.h"

#include <algorithm>
#include <limits>

#include "engine/attachments_archive.h"
#include "engine/attachments_list.h"
#include "engine/base.h"
#include "engine/changelog.h"
#include "engine/crypt_stream.h"
#include "engine/file_stream.h"
#include "engine/messages.h"
#include "engine/progress.h"
#include "platform/atomic_writer.h"
#include "platform/error.h"
#include "platform/file_system.h"

namespace corvane {
namespace {

// 2^31 - 1, the largest value the int32 Size holds; larger lengths are refused and encoded sizes
// are clamped to it.
constexpr std::uint64_t kLargestSize = std::numeric_limits<std::int32_t>::max();

// Splits on '/' only; a path ending in '/' gives an empty name.
std::string NameWithoutFolder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Without a database, or with an empty password, there is no key to encrypt under, so this throws.
TBlockKey KeyOf(const TPwdBase* base) {
  if (!base || base->Password.empty()) throw TError(std::string(serr_emptypassword));
  return {base->Password, base->Algorithms};
}

void RemoveMember(TPwdFilesUnit* unit, const TPwdFileAttach* member) {
  if (!unit) return;
  auto& members = unit->Members;
  // Erase-remove drops every pointer equal to `member`; a null unit is ignored.
  members.erase(std::remove(members.begin(), members.end(), member), members.end());
}

// The content of a file being attached, `length` bytes as its size said. A
// file that holds more (one that grew meanwhile, or a kernel file that says
// its size is 0) is refused: what would be stored is not the file.
class TSizedSource : public TStream {
 public:
  TSizedSource(TFile& file, std::uint64_t length) : file_(file), remaining_(length) {
    // With a zero length, Read's own probe never runs because no bytes are read, so the
    // constructor checks at once that the file is empty.
    if (remaining_ == 0) RequireEnd();
  }
  std::size_t Read(std::span<std::uint8_t> buffer) override {
    // Never asks for more than remains: with 64 KiB asked and 100 bytes left, only 100 are read.
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), remaining_));
    const std::size_t n = file_.Read(buffer.first(wanted));
    remaining_ -= n;
    // The probe runs once, when the last promised byte arrives; `n > 0` keeps later calls with
    // nothing left from probing again.
    if (remaining_ == 0 && n > 0) RequireEnd();
    return n;
  }
  // The source can only be read forward, so writing and seeking throw.
  std::size_t Write(std::span<const std::uint8_t>) override { throw TError(std::string(swriteerror)); }
  std::uint64_t Seek(std::int64_t, TSeekOrigin) override { throw TError(std::string(sreaderror)); }

 private:
  void RequireEnd() {
    std::uint8_t probe = 0;
    if (file_.Read(std::span(&probe, 1)) != 0) throw TError(FormatMessage(serr_filesizechanged, file_.Path()));
  }
  TFile& file_;
  std::uint64_t remaining_;
};

}  // namespace

TPwdFileAttach::TPwdFileAttach(TPwdFilesList* owner, const TGuid& guid)
    : Guid(guid.IsNull() ? TGuid::Create() : guid), Owner(owner) {}

TPwdFileAttach::~TPwdFileAttach() {
  // Leaves the member lists of both units, so neither keeps a pointer to a freed attachment.
  RemoveMember(Unit.get(), this);
  RemoveMember(NewUnit.get(), this);
}

TPwdPassword* TPwdFileAttach::Record() const { return Owner ? Owner->Record : nullptr; }

TPwdBase* TPwdFileAttach::Database() const {
  const TPwdPassword* record = Record();
  return record ? record->GetBase() : nullptr;
}

bool TPwdFileAttach::HasData() const {
  if (TempFile) return true;
  TPwdBase* base = Database();
  // Offset >= 0 means the archive index gave a place; the archive must also be loaded for that
  // place to be read.
  return base && Offset >= 0 && FilesArchiveOf(*base).Loaded;
}

void TPwdFileAttach::RequireRecordRights(std::string_view letters) const {
  const TPwdPassword* record = Record();
  const TPwdBase* base = Database();
  // No check for a free attachment or while the database is loading.
  if (record && base && !base->IsLoading()) record->RequireRights(letters);
}

void TPwdFileAttach::LogRename(const std::string& oldName, const std::string& newName) {
  TPwdBase* base = Database();
  if (!base) return;
  // Record() is not null here, since a database is found only through a record.
  base->LogChange(*Record(), TChangeKind::Update, kLogAttachment, oldName, newName, Guid);
  base->SetModified(true);
}

void TPwdFileAttach::MarkDataChanged() {
  DataChanged = true;
  // The information fields already describe the new data, so LoadInfo must not read them back from
  // the block.
  InfoLoaded = true;
  if (TPwdBase* base = Database()) {
    FilesArchiveOf(*base).Changed = true;
    base->SetModified(true);
  }
}

// --- Data ---

void TPwdFileAttach::LoadFromFile(const std::string& path, const std::function<void(std::uint64_t bytes)>& moved) {
  RequireRecordRights("L");
  // Opened first and described by what was opened: only a regular file is
  // read (a pipe or device is refused, never waited on).
  TFile file = TFile::Open(path, TFile::TMode::kRead);
  // The size and times come from the opened handle, so what is checked is what is read.
  const TFileInfo info = file.Info();
  if (info.size > kLargestSize) throw TError(FormatMessage(serr_filetoobig, path));
  TSizedSource sized(file, info.size);
  TProgressStream counted(sized, moved);
  // Progress counting wraps the sized source only when a callback is given.
  TStream& source = moved ? static_cast<TStream&>(counted) : sized;
  // SetData stores these fields in the block, so they are set first and restored on failure,
  // leaving the attachment as it was.
  const TFileInformation before{Attributes, CreationTime, LastWriteTime};
  Attributes = info.attributes;
  CreationTime = info.creationTime;
  LastWriteTime = info.lastWriteTime;
  try {
    SetData(source, info.size);
  } catch (...) {
    Attributes = before.Attributes;
    CreationTime = before.CreationTime;
    LastWriteTime = before.LastWriteTime;
    throw;
  }
  // The name changes, and is logged, only after the data were stored.
  const std::string oldName = FileName;
  FileName = NameWithoutFolder(path);
  LogRename(oldName, FileName);
}

void TPwdFileAttach::SetData(TStream& source, std::uint64_t length) {
  RequireRecordRights("L");
  if (length > kLargestSize) throw TError(FormatMessage(serr_filetoobig, FileName));
  const TBlockKey key = KeyOf(Database());
  // Always a new file: the old data stay intact until the new ones are
  // complete, and copies sharing the old file keep theirs.
  // Small data stay in memory until the save packs them into a unit.
  const bool small = length < static_cast<std::uint64_t>(TPwdFilesArchive::kUnitTarget);
  TTempFilePtr temp = small ? TPwdTempFile::CreateInMemory(key) : TPwdTempFile::Create(key);
  TBlockMember member{{Attributes, CreationTime, LastWriteTime}, static_cast<std::uint32_t>(length), {}};
  if (small) {
    temp->Content.resize(static_cast<std::size_t>(length));
    source.ReadBuffer(temp->Content);
    // The lambda holds references to locals; WriteBlock calls it within this scope.
    member.WriteContent = [&](TStream& block) { block.WriteBuffer(temp->Content); };
    EncodedSize = static_cast<std::int32_t>(WriteBlock(temp->Block, key, {member}));
  } else {
    TFile file = TFile::Open(temp->Path(), TFile::TMode::kCreate);
    TFileStream out(file);
    member.WriteContent = [&](TStream& block) { CopyBytes(source, block, length); };
    // Clamped because EncodedSize is 32-bit signed.
    EncodedSize = static_cast<std::int32_t>(std::min(WriteBlock(out, key, {member}), kLargestSize));
    file.Close();
  }
  // The new temporary file replaces the old one only here, once its block is complete; an
  // exception above leaves the previous data in place.
  TempFile = std::move(temp);
  Size = static_cast<std::int32_t>(length);
  MarkDataChanged();
}

TOpenBlock TPwdFileAttach::OpenContent() const {
  TOpenBlock open;
  // The shortcut is taken only when InfoLoaded, since only then do the fields describe the data;
  // otherwise the block is decoded to read them.
  if (TempFile && TempFile->InMemory() && InfoLoaded) {
    open.Stream = std::make_unique<TMemoryStream>(TempFile->Content);
    open.Information = {Attributes, CreationTime, LastWriteTime};
    open.Size = static_cast<std::uint32_t>(TempFile->Content.size());
  } else if (TempFile) {
    // A temporary file's block holds this attachment alone: an information header of
    // kFileInformationSize, at position 0.
    open = OpenBlock(TempFile->OpenBlock(), TempFile->Key().Password, kFileInformationSize, 0);
  } else {
    if (!HasData()) throw TError(std::string(sreaderror));
    TPwdFilesArchive& archive = FilesArchiveOf(*Database());
    // In a unit, the range is the unit's whole block and UnitPosition picks the member; otherwise
    // it is the attachment's own block.
    const std::int32_t offset = Unit ? Unit->Offset : Offset;
    const std::int32_t length = Unit ? Unit->StoredSize : StoredSize;
    TFile file = TFile::Open(archive.SourcePath, TFile::TMode::kRead);
    auto range = std::make_unique<TFileRangeStream>(
        std::move(file), static_cast<std::uint64_t>(archive.StartOffset) + static_cast<std::uint64_t>(offset),
        static_cast<std::uint64_t>(length));
    open = OpenBlock(std::move(range), archive.Key.Password, HeaderSize, UnitPosition);
  }
  // A block that holds other content than the record describes is damaged.
  if (open.Size != static_cast<std::uint32_t>(Size)) throw TError(std::string(sreaderror));
  return open;
}

std::unique_ptr<TStream> TPwdFileAttach::OpenData() {
  // The "S" check is made only here; OpenContent does not check rights.
  RequireRecordRights("S");
  TOpenBlock open = OpenContent();
  // The block's information is taken only when the fields do not already hold it, so values
  // already loaded or set are kept.
  if (!InfoLoaded) {
    Attributes = open.Information.Attributes;
    CreationTime = open.Information.CreationTime;
    LastWriteTime = open.Information.LastWriteTime;
    InfoLoaded = true;
  }
  return std::move(open.Stream);
}

void TPwdFileAttach::SaveToFile(const std::string& path, const std::function<void(std::uint64_t bytes)>& moved) {
  std::unique_ptr<TStream> data = OpenData();
  // Written beside the target and renamed over it when complete: a failure
  // leaves what was at `path` as it was, and a link there that belongs to
  // someone else, a device or a folder is refused.
  TAtomicWriter writer(path);
  TFileStream out(writer.File());
  CopyBytes(*data, out, static_cast<std::uint64_t>(Size), moved);
  // Linux keeps a file's creation time itself; the last-write time and the
  // read-only bit are what can be given back.
  const std::string& written = writer.File().Path();
  // A last-write time of zero means none was stored, so the new file keeps the time of writing.
  if (LastWriteTime != 0) SetLastWriteTime(written, LastWriteTime);
  SetAttributes(written, Attributes);
  // The time and attributes are set on the file before Commit renames it to `path`, so it appears
  // there with them.
  writer.Commit().Close();
}

// --- File information ---

void TPwdFileAttach::LoadInfo() {
  // Without data the fields stay as they are, without an error.
  if (InfoLoaded || !HasData()) return;
  const TOpenBlock open = OpenContent();
  Attributes = open.Information.Attributes;
  CreationTime = open.Information.CreationTime;
  LastWriteTime = open.Information.LastWriteTime;
  InfoLoaded = true;
}

std::uint64_t TPwdFileAttach::GetCreationTime() {
  LoadInfo();
  return CreationTime;
}

std::uint64_t TPwdFileAttach::GetLastWriteTime() {
  LoadInfo();
  return LastWriteTime;
}

std::uint32_t TPwdFileAttach::GetAttributes() {
  LoadInfo();
  return Attributes;
}

// --- Description ---

void TPwdFileAttach::SetFileName(const std::string& name) {
  // The same name costs no rights check and no log entry.
  if (name == FileName) return;
  RequireRecordRights("L");
  const std::string oldName = FileName;
  FileName = name;
  LogRename(oldName, name);
}

void TPwdFileAttach::SetComment(const std::string& text) {
  // Unlike a rename, a comment is neither rights-checked nor logged.
  Comment = text;
  if (TPwdBase* base = Database()) base->SetModified(true);
}

// --- Copies ---

void TPwdFileAttach::Assign(TPwdFileAttach& other, bool forceLog) {
  RequireRecordRights("L");
  // Loaded first so that the information fields copied below are valid.
  other.LoadInfo();
  TPwdBase* base = Database();
  // In one database the block is not copied: this attachment takes the same temporary file and
  // archive place, so both read the same data.
  if (base && base == other.Database()) {
    TempFile = other.TempFile;
    Offset = other.Offset;
    HeaderSize = other.HeaderSize;
    UnitPosition = other.UnitPosition;
    StoredSize = other.StoredSize;
    // Leaves its old unit before taking `other`'s; it does not join the new unit's member list.
    RemoveMember(Unit.get(), this);
    Unit = other.Unit;  // shares the unit's block without being a member
    DataChanged = other.DataChanged;
    Size = other.Size;
    EncodedSize = other.EncodedSize;
    // The archive is marked changed so that the next save writes the shared data for this
    // attachment too.
    FilesArchiveOf(*base).Changed = true;
  } else {
    CopyBlockFrom(other);
    Size = other.Size;
  }
  Comment = other.Comment;
  Attributes = other.Attributes;
  CreationTime = other.CreationTime;
  LastWriteTime = other.LastWriteTime;
  InfoLoaded = true;
  const std::string oldName = FileName;
  FileName = other.FileName;
  // Example: without forceLog and with the same name, nothing is logged.
  if (forceLog || oldName != FileName) LogRename(oldName, FileName);
  if (base) base->SetModified(true);
}

void TPwdFileAttach::CopyBlockFrom(const TPwdFileAttach& other) {
  const TBlockKey key = KeyOf(Database());
  TPwdBase* otherBase = other.Database();
  // A block can be copied as bytes only when it holds `other` alone: a temporary file, or an own
  // archive block that is not a member of a unit.
  const bool standAlone = other.TempFile || (!other.Unit && other.UnitPosition == 0 && other.HasData());
  // The copy stays readable only when both keys have the same password and algorithms.
  const bool sameKey = other.TempFile ? other.TempFile->Key() == key
                                      : otherBase && FilesArchiveOf(*otherBase).Key == key;
  // Otherwise the content is decoded and re-encoded under this database's key through SetData,
  // with the block's information set first and restored on failure.
  if (!standAlone || !sameKey) {
    TOpenBlock open = other.OpenContent();
    const TFileInformation keep{Attributes, CreationTime, LastWriteTime};
    Attributes = open.Information.Attributes;
    CreationTime = open.Information.CreationTime;
    LastWriteTime = open.Information.LastWriteTime;
    try {
      SetData(*open.Stream, open.Size);
    } catch (...) {
      Attributes = keep.Attributes;
      CreationTime = keep.CreationTime;
      LastWriteTime = keep.LastWriteTime;
      throw;
    }
    return;
  }
  // The block is valid as it is under this database's key.
  std::unique_ptr<TStream> block;
  if (other.TempFile) {
    block = other.TempFile->OpenBlock();
  } else {
    const TPwdFilesArchive& archive = FilesArchiveOf(*otherBase);
    block = std::make_unique<TFileRangeStream>(TFile::Open(archive.SourcePath, TFile::TMode::kRead),
                                               static_cast<std::uint64_t>(archive.StartOffset) +
                                                   static_cast<std::uint64_t>(other.Offset),
                                               static_cast<std::uint64_t>(other.StoredSize));
  }
  TTempFilePtr temp = TPwdTempFile::Create(key);
  std::uint64_t length = 0;
  {
    TFile file = TFile::Open(temp->Path(), TFile::TMode::kCreate);
    TFileStream out(file);
    // The encrypted block's length, copied unchanged.
    length = other.TempFile ? other.TempFile->BlockSize() : static_cast<std::uint64_t>(other.StoredSize);
    CopyBytes(*block, out, length);
    file.Close();
  }
  TempFile = std::move(temp);
  // Size is not set on this path; Assign copies it right after.
  EncodedSize = static_cast<std::int32_t>(std::min(length, kLargestSize));
  RemoveMember(Unit.get(), this);
  // The copy now stands alone in its temporary file, no longer tied to a unit.
  Unit.reset();
  MarkDataChanged();
}

}  // namespace corvane
