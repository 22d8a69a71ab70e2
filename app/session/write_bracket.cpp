#include "app/session/write_bracket.h"

#include <optional>

#include "app/locations/known_databases.h"
#include "app/session/logon.h"
#include "app/session/messages.h"
#include "app/session/save.h"
#include "app/session/state.h"
#include "engine/dbfile.h"
#include "engine/merge.h"
#include "engine/messages.h"
#include "engine/password.h"
#include "platform/error.h"
#include "platform/file_system.h"

namespace corvane {

namespace {

// Whether another writer has saved the database's file since this program
// read or wrote it: its time or its save counter moved. A file that is gone
// has nothing to bring in (the save writes it again).
bool ChangedOnDisk(const TPwdBase& base) {
  const std::optional<TFileInfo> info = FindFile(base.FileName);
  if (!info) return false;
  if (info->LastWriteDate() != base.FileTime) return true;
  // Files older than format 2.20 keep no counter (0), an unreadable one gives -1.
  const std::int32_t counter = ReadSaveCounter(base.FileName);
  return counter > 0 && static_cast<std::uint32_t>(counter) != base.SaveCounter;
}

// Merges the logged changes of the saved file into `base`, which keeps its
// own unsaved ones, and makes it count as read at that save.
void MergeSavedFile(TPwdBase& base) {
  TPwdBase saved;
  saved.FileName = base.FileName;
  try {
    saved.Open(base.Password);
    LogonSameUser(saved, base);
    MergeChanges(base, saved);
  } catch (...) {
    saved.Close();
    throw;
  }
  base.SaveCounter = saved.SaveCounter;
  base.FileTime = saved.FileTime;
  saved.Close();
}

}  // namespace

bool TakeInSavedChanges(TPwdBase& base) {
  if (!ChangedOnDisk(base)) return false;
  if (base.Modified)
    MergeSavedFile(base);
  else
    base.Reload();
  return true;
}

TWriteBracket::TWriteBracket(TPwdBase& base) : base_(base) {
  // A database whose file is not made yet has no other writer to meet.
  if (base.ConcurrentWrite && FileExists(base.FileName)) {
    if (!base.AcquireLock(kWriteLockSeconds))
      throw TError(FormatMessage(sdbbeingchanged, DisplayName(base)), TErrorKind::Busy);
    locked_ = true;
    try {
      tookIn_ = TakeInSavedChanges(base);
    } catch (...) {
      Release();
      throw;
    }
    // Shared writers meet at the lock file, not at the file itself: a file
    // busy while it was read (another program reading it) is no reason to
    // stay read only.
    if (base.ReadOnly && UserMayModify(base)) base.ReadOnly = 0;
  }
  if (base.ReadOnly) {
    Release();
    throw TError(FormatMessage(sdbreadonlynosave, DisplayName(base)));
  }
}

TWriteBracket::~TWriteBracket() { Release(); }

void TWriteBracket::Release() noexcept {
  if (!locked_) return;
  locked_ = false;
  try {
    base_.ReleaseLock(false);
  } catch (...) {
    // A lock file that cannot be deleted is taken over as left behind later.
  }
}

TPwdItem& TWriteBracket::Item(const TGuid& id) const {
  TPwdItem* item = base_.FindItem(id);
  if (!item) throw TError(std::string(sitemdeleted), TErrorKind::Gone);
  return *item;
}

TPwdFolder& TWriteBracket::Folder(const TGuid& id) const {
  TPwdItem* item = base_.FindItem(id);
  if (!item || !item->IsFolder()) throw TError(std::string(sfolderdeleted), TErrorKind::Gone);
  return static_cast<TPwdFolder&>(*item);
}

TPwdPassword& TWriteBracket::Record(const TGuid& id) const {
  TPwdItem* item = base_.FindItem(id);
  if (!item || item->ItemType != kItemTypeRecord) throw TError(std::string(srecorddeleted), TErrorKind::Gone);
  return static_cast<TPwdPassword&>(*item);
}

void TWriteBracket::Save(bool makeBackup) {
  if (locked_ && TakeInSavedChanges(base_)) tookIn_ = true;
  SaveDatabase(base_, makeBackup);
}

}  // namespace corvane
