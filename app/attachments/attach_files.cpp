/*
 * Attaches files to a record's list and writes attached files into a folder, each as a run over
 * several files. For attaching, LookAt checks every path before the list changes. FindAttachment
 * and TOverwriteQuestion then decide, file by file, whether to load into an existing entry, a new
 * one, or skip. ExtractFiles wraps each attachment as a TFileToExtract and hands the list to
 * ExtractIntoFolder, which builds each target inside the folder and asks before overwriting. One
 * TRunProgress per run keeps a running byte count over all files, so skipped files still move the
 * bar.
 */
#include "app/attachments/attach_files.h"

#include <cstdint>
#include <filesystem>
#include <limits>

#include "app/attachments/find_attachment.h"
#include "app/front_end/busy_cursor.h"
#include "app/front_end/progress_display.h"
#include "engine/attachments_file.h"
#include "engine/attachments_list.h"
#include "engine/safe_file_name.h"
#include "platform/codepage.h"
#include "engine/messages.h"
#include "platform/error.h"
#include "platform/file_system.h"

namespace corvane {

namespace {

// Rounds up to whole KiB: 0 gives 0, 1 gives 1, 1024 gives 1, 1025 gives 2.
std::uint32_t KiB(std::uint64_t bytes) { return static_cast<std::uint32_t>((bytes + 1023) / 1024); }

// The progress of a run: the bar moves with every piece of a file.
class TRunProgress {
 public:
  TRunProgress(std::string_view caption, std::uint64_t totalBytes) : display_(caption, KiB(totalBytes)) {}

  // Starts the next file; the returned callback moves the bar.
  std::function<void(std::uint64_t)> File(std::string name) {
    name_ = std::move(name);
    display_.Step(name_, KiB(done_));
    // The callback captures this, so it must not outlive the TRunProgress. It adds each piece to
    // the run's total, not the file's, and shows whichever name the latest File call set.
    return [this](std::uint64_t bytes) {
      done_ += bytes;
      display_.Step(name_, KiB(done_));
    };
  }
  // A skipped file's size is counted without a step, so the next File call shows the bar past it.
  void Skip(std::uint64_t bytes) { done_ += bytes; }

 private:
  TProgressDisplay display_;
  std::string name_;
  std::uint64_t done_ = 0;
};

struct TFileToAttach {
  std::string path;
  std::string name;  // engine text
  std::uint64_t size = 0;
};

std::vector<TFileToAttach> LookAt(const std::vector<std::string>& paths) {
  std::vector<TFileToAttach> result;
  for (const std::string& path : paths) {
    const TFileInfo info = GetFileInfo(path);
    // The limit is INT32_MAX bytes: a file of 2^31-1 bytes passes, one of 2^31 throws. A throw
    // stops the whole run here, before the list is touched.
    if (info.size > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) throw TError(FormatMessage(serr_filetoobig, path));
    // The name is converted to engine text in this same pass, so a conversion failure also comes
    // before any change.
    result.push_back({path, Utf8ToAnsi(std::filesystem::path(path).filename().string()), info.size});
  }
  return result;
}

}  // namespace

std::vector<TFileOutcome> AttachFiles(TPwdFilesList& files, const std::vector<std::string>& paths,
                                      TOverwrite overwrite) {
  // LookAt runs before the busy cursor and progress exist, so its errors leave no display behind.
  const std::vector<TFileToAttach> toAttach = LookAt(paths);
  std::uint64_t total = 0;
  for (const TFileToAttach& file : toAttach) total += file.size;
  TBusyCursor busy;
  TRunProgress progress(saddingfiles, total);
  TOverwriteQuestion question(toAttach.size(), overwrite);
  std::vector<TFileOutcome> outcomes;
  for (const TFileToAttach& file : toAttach) {
    const std::string shownName = AnsiToUtf8(file.name);
    TPwdFileAttach* attachment = FindAttachment(files, file.name);
    // Replace may throw on Cancel, which ends the run with the earlier files already attached.
    if (attachment && !question.Replace(shownName)) {
      progress.Skip(file.size);
      outcomes.push_back({shownName, false});
      continue;
    }
    // Remembers whether this run created the entry, so only a new entry is removed on failure; a
    // replaced one keeps whatever state LoadFromFile left.
    const bool added = !attachment;
    if (added) attachment = files.Add();
    try {
      attachment->LoadFromFile(file.path, progress.File(shownName));
      // A case-insensitive match takes the file's own spelling. For example, a stored "Report.TXT"
      // replaced by "report.txt" is renamed "report.txt".
      if (attachment->FileName != file.name) attachment->SetFileName(file.name);
    } catch (...) {
      // The new entry is found by IndexOf and deleted before the error goes on.
      if (added) files.Delete(files.IndexOf(attachment));
      throw;
    }
    outcomes.push_back({shownName, true});
  }
  return outcomes;
}

// Each write callback captures the attachment pointer, which must stay valid until the run ends.
std::vector<TFileOutcome> ExtractFiles(const std::vector<TPwdFileAttach*>& attachments, std::string_view folder,
                                       TOverwrite overwrite) {
  std::vector<TFileToExtract> files;
  for (TPwdFileAttach* attachment : attachments)
    files.push_back({AnsiToUtf8(attachment->FileName), static_cast<std::uint64_t>(attachment->Size),
                     [attachment](const std::string& path, const std::function<void(std::uint64_t)>& moved) {
                       attachment->SaveToFile(path, moved);
                     }});
  return ExtractIntoFolder(files, folder, overwrite);
}

std::vector<TFileOutcome> ExtractIntoFolder(const std::vector<TFileToExtract>& files, std::string_view folder,
                                            TOverwrite overwrite) {
  std::string base(folder);
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // Trailing slashes are stripped, so "/tmp/out//" becomes "/tmp/out". "/" itself is cleared, so
  // targets become "/name" rather than "//name".
  if (base == "/") base.clear();
  std::uint64_t total = 0;
  for (const TFileToExtract& file : files) total += file.size;
  TBusyCursor busy;
  TRunProgress progress(sextractingfiles, total);
  TOverwriteQuestion question(files.size(), overwrite);
  std::vector<TFileOutcome> outcomes;
  for (const TFileToExtract& file : files) {
    // The stored name is only trusted as far as it stays inside the folder.
    const std::string target = base + "/" + SafeFileName(file.name);
    // The question and the outcome both use the full target path.
    if (FileExists(target) && !question.Replace(target)) {
      progress.Skip(file.size);
      outcomes.push_back({target, false});
      continue;
    }
    // An error from write goes on, and files written before it stay.
    file.write(target, progress.File(target));
    outcomes.push_back({target, true});
  }
  return outcomes;
}

}  // namespace corvane
