/*
 * Drives the draft's attach and extract operations with a busy cursor, a progress display and an
 * overwrite question. AttachToDraft first sizes every path, so the progress total is known before
 * any file is read, then attaches the files in order and asks before replacing a row with the same
 * name. ExtractFromDraft wraps each chosen row in a callback that reads through the draft and
 * hands the list to ExtractIntoFolder. In both, a Cancelled error ends the run without an error
 * while other errors propagate, leaving earlier work in place.
 */
#include "app/record_editor/attachment_transfer.h"

#include <cstdint>
#include <optional>

#include "app/attachments/attach_files.h"
#include "app/attachments/overwrite_question.h"
#include "app/front_end/busy_cursor.h"
#include "app/front_end/progress_display.h"
#include "app/record_editor/attachment_draft.h"
#include "app/record_editor/messages.h"
#include "platform/error.h"

namespace corvane {

namespace {

// Rounds up to whole KiB for the progress scale: 1 byte gives 1, 1024 gives 1, 1025 gives 2.
std::uint32_t KiB(std::int64_t bytes) { return static_cast<std::uint32_t>((bytes + 1023) / 1024); }

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // Only '/' separates folders here, so the name of "/tmp/a.txt" is "a.txt".
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void AttachToDraft(TAttachmentDraft& draft, const std::vector<std::string>& paths) {
  TBusyCursor busy;
  std::vector<std::pair<std::string, std::int64_t>> files;
  std::int64_t total = 0;
  for (const std::string& path : paths)
    if (const std::optional<std::int64_t> size = TAttachmentDraft::AttachableSize(path)) {
      files.emplace_back(path, *size);
      total += *size;
    }
  if (files.empty()) return;
  TProgressDisplay progress(saddingfiles, KiB(total));
  TOverwriteQuestion question(files.size(), TOverwrite::Ask);
  std::int64_t done = 0;
  for (const auto& [path, size] : files) {
    progress.Step(path, KiB(done));
    const int existing = draft.IndexOfName(BaseName(path));
    if (existing >= 0) {
      bool replace = false;
      try {
        replace = question.Replace(draft.Files()[existing].name);
      } catch (const TError& error) {
        if (error.Kind() == TErrorKind::Cancelled) return;
        throw;
      }
      if (!replace) continue;
    }
    draft.Attach(path, existing);
    // Only attached files advance `done`; a skipped file's size is covered by the final step to
    // the total.
    done += size;
  }
  progress.Step({}, KiB(total));
}

void ExtractFromDraft(const TAttachmentDraft& draft, const std::vector<int>& rows, TPwdPassword* record,
                      const std::string& folder) {
  std::vector<TFileToExtract> files;
  for (int row : rows) {
    const TDraftFile& file = draft.Files().at(row);
    files.push_back({file.name, static_cast<std::uint64_t>(file.size),
                     [&draft, row, record](const std::string& path, const std::function<void(std::uint64_t)>& moved) {
                       draft.Extract(row, record, path, moved);
                     }});
  }
  try {
    ExtractIntoFolder(files, folder, TOverwrite::Ask);
  } catch (const TError& error) {
    if (error.Kind() != TErrorKind::Cancelled) throw;
  }
}

}  // namespace corvane
