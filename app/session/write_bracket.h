#pragma once
// The write bracket: how every change to an open database is made, so that
// no other writer's saved work is ever overwritten.
//
// A database with concurrent write access ("shared") does not hold its file
// while open: several programs read it, and each writes only inside a
// bracket, which takes the database's lock file, takes in what another
// writer saved since this program read it, lets the caller find its items
// again by identifier and change them, saves, and lets go of the lock. A
// database without concurrent write access holds its file for writing while
// open, so no other writer can have saved it: the bracket only runs the
// change and the caller's save.
//
// Typical use (the record editor's OK):
//   TWriteBracket bracket(base);                  // may throw: nothing changed
//   TPwdPassword& record = bracket.Record(id);    // or "Record was deleted by other user."
//   ... change the record ...
//   bracket.Save(/*makeBackup=*/true);            // still under the lock
//   if (bracket.TookIn()) ... refresh the view of `base` ...
// The lock is released when the bracket ends, on every path.
//
// One thread; a bracket on the same database may nest (the lock counts).

#include "engine/base.h"
#include "platform/guid.h"

namespace corvane {

class TPwdFolder;
class TPwdItem;
class TPwdPassword;

// How long a bracket waits for the lock file of a shared database.
inline constexpr int kWriteLockSeconds = 3;

class TWriteBracket {
 public:
  // Takes the open database `base` for one change.
  // A shared database whose file exists: takes its lock file, waiting up to kWriteLockSeconds,
  // else throws "The database '%s' is being changed by another user. Try
  // again later." (kind Busy). Then takes in another writer's save
  // (TakeInSavedChanges). A shared database marked read only only because
  // its file was busy when it was read becomes writable again.
  // Any database still read only then is refused: "The database '%s' is
  // opened in read only mode and cannot be saved.".
  // On every failure the lock is released again and the caller changes
  // nothing; a failed take-in may have closed the database (a reload that
  // failed).
  explicit TWriteBracket(TPwdBase& base);
  // Releases the lock file. Never throws.
  ~TWriteBracket();
  TWriteBracket(const TWriteBracket&) = delete;
  TWriteBracket& operator=(const TWriteBracket&) = delete;

  TPwdBase& Base() const { return base_; }

  // Whether another writer's save was taken in: the database was read again
  // (every pointer into it from before the bracket is stale) or merged.
  // Whoever shows the database refreshes it then.
  bool TookIn() const { return tookIn_; }

  // The items of the change, found again by identifier. The folder may be
  // the database itself (its own Guid). Throw, kind Gone, "Folder was deleted
  // by other user.", "Record was deleted by other user." or "Item was
  // deleted by other user." when there is no such item of that kind.
  TPwdFolder& Folder(const TGuid& id) const;
  TPwdPassword& Record(const TGuid& id) const;
  TPwdItem& Item(const TGuid& id) const;

  // Saves the database (SaveDatabase, with the automatic backup when
  // `makeBackup`) while the lock is held. Should the file have been saved
  // meanwhile all the same (by a writer that ignores the lock file), that
  // save is taken in first. Throws TError; the change then stays in memory,
  // unsaved.
  void Save(bool makeBackup);

 private:
  void Release() noexcept;

  TPwdBase& base_;
  bool locked_ = false;
  bool tookIn_ = false;
};

// Brings into the open database `base` what another writer saved to its file
// since this program read or wrote it (the file's time or save counter moved),
// so that the next save keeps it. An unmodified database is read again; one
// with unsaved changes gets the saved file's logged changes merged in and
// then counts as read at that save (changes made while the change log was
// off cannot travel). A file that is gone has nothing to bring in. Returns
// whether anything was taken in. Throws TError when the saved file cannot be
// read (another master password, damage); an unmodified database is closed
// then, one with unsaved changes keeps them. Call it under the lock (the
// bracket does); without it another save may follow at once.
bool TakeInSavedChanges(TPwdBase& base);

}  // namespace corvane
