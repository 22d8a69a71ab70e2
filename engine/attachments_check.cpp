/*
 * Reads through the data of every attachment to find those that cannot be read, deletes them from
 * their records and returns their names. The first pass collects the records that have attachments
 * and sums their sizes for the progress total. The second pass reads each attachment with
 * ReadThrough, which advances the database's progress piece by piece. A cancellation ends the pass
 * but still returns the names removed so far; any other error ends the progress and propagates.
 */
#include "engine/attachments_check.h"

#include <array>

#include "engine/attachments_list.h"
#include "engine/base.h"
#include "engine/secure_buffer.h"
#include "platform/error.h"

namespace corvane {
namespace {

// Reads all `size` bytes of `stream`, reporting each piece.
void ReadThrough(TStream& stream, std::uint64_t size, TProgressReporter& progress) {
  // 64 KiB of decrypted content pass through this buffer, which is why it is wiped before
  // returning.
  std::array<std::uint8_t, 65536> buffer;
  while (size > 0) {
    const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(size, buffer.size()));
    stream.ReadBuffer({buffer.data(), part});
    size -= part;
    progress.Advance(part);
  }
  WipeBytes(buffer);
}

}  // namespace

std::vector<std::string> CheckAttachments(TPwdBase& base) {
  std::vector<TPwdPassword*> records;
  std::uint64_t total = 0;
  for (TPwdItem* item : base.AllRecords.Items()) {
    auto* record = static_cast<TPwdPassword*>(item);
    if (!record->Files || record->Files->Count() == 0) continue;
    records.push_back(record);
    for (int i = 0; i < record->Files->Count(); ++i) total += static_cast<std::uint64_t>((*record->Files)[i]->Size);
  }
  std::vector<std::string> removed;
  // The total is in KiB, rounded up: 1536 bytes gives (1536 + 1023) / 1024 = 2.
  base.Progress.Begin(static_cast<std::uint32_t>((total + 1023) / 1024), std::string(scheckingfiles));
  try {
    for (TPwdPassword* record : records) {
      TPwdFilesList& files = *record->Files;
      // i advances only after a successful read, because Delete moves the next attachment into
      // slot i.
      for (int i = 0; i < files.Count();) {
        TPwdFileAttach& attachment = *files[i];
        try {
          std::unique_ptr<TStream> data = attachment.OpenData();
          ReadThrough(*data, static_cast<std::uint64_t>(attachment.Size), base.Progress);
          ++i;
        } catch (const TError& error) {
          // A cancellation goes up to the outer handler, which swallows it, so the names removed
          // so far are still returned.
          if (error.Kind() == TErrorKind::Cancelled) throw;
          // The name is copied before Delete; after it `attachment` must not be used.
          std::string name = attachment.FileName;
          files.Delete(i);  // the next attachment takes its place
          removed.push_back(std::move(name));
        }
      }
    }
  } catch (const TError& error) {
    if (error.Kind() != TErrorKind::Cancelled) {
      // End runs here only for errors that propagate; a cancellation falls through to the End
      // below, so End is called once on every path.
      base.Progress.End();
      throw;
    }
  }
  base.Progress.End();
  return removed;
}

}  // namespace corvane
