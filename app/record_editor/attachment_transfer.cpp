#include "app/record_editor/attachment_transfer.h"

#include <array>
#include <cstdint>
#include <optional>

#include "app/front_end/busy_cursor.h"
#include "app/front_end/message_box.h"
#include "app/front_end/progress_display.h"
#include "app/messages.h"
#include "app/record_editor/attachment_draft.h"
#include "app/record_editor/messages.h"
#include "engine/messages.h"
#include "engine/safe_file_name.h"
#include "platform/file_system.h"

namespace corvane {

namespace {

constexpr int kIdYesToAll = 10;

std::uint32_t KiB(std::int64_t bytes) { return static_cast<std::uint32_t>((bytes + 1023) / 1024); }

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

TOverwriteQuestions::TAnswer TOverwriteQuestions::Ask(const std::string& utf8Name) {
  if (yesToAll_) return TAnswer::Overwrite;
  const std::string text = FormatMessage(sfileexists, utf8Name);
  if (!several_) return MsgBox(text, kMbYesNo | kMbIconQuestion) == kIdYes ? TAnswer::Overwrite : TAnswer::Skip;
  const std::array<TMsgButton, 4> buttons{{{std::string(smsgboxyes), kIdYes | kMsgDefaultButton},
                                           {std::string(sfileyestoall), kIdYesToAll},
                                           {std::string(smsgboxno), kIdNo},
                                           {std::string(smsgboxcancel), kIdCancel}}};
  switch (CustomMsgBox(text, {}, {}, {}, buttons, TMsgIcon::Question)) {
    case kIdYesToAll: yesToAll_ = true; return TAnswer::Overwrite;
    case kIdYes: return TAnswer::Overwrite;
    case kIdNo: return TAnswer::Skip;
    default: return TAnswer::Stop;
  }
}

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
  TProgressDisplay progress(sfileadding, KiB(total));
  TOverwriteQuestions questions(files.size() > 1);
  std::int64_t done = 0;
  for (const auto& [path, size] : files) {
    progress.Step(path, KiB(done));
    const int existing = draft.IndexOfName(BaseName(path));
    if (existing >= 0) {
      const auto answer = questions.Ask(draft.Files()[existing].name);
      if (answer == TOverwriteQuestions::TAnswer::Stop) return;
      if (answer == TOverwriteQuestions::TAnswer::Skip) continue;
    }
    draft.Attach(path, existing);
    done += size;
  }
  progress.Step({}, KiB(total));
}

void ExtractFromDraft(const TAttachmentDraft& draft, const std::vector<int>& rows, TPwdPassword* record,
                  const std::string& folder) {
  TBusyCursor busy;
  std::int64_t total = 0;
  for (int row : rows) total += draft.Files().at(row).size;
  TProgressDisplay progress(sfileextracting, KiB(total));
  TOverwriteQuestions questions(rows.size() > 1);
  std::int64_t done = 0;
  for (int row : rows) {
    const TDraftFile& file = draft.Files()[row];
    // A name from the database never leads outside the folder.
    const std::string target = folder + "/" + SafeFileName(file.name);
    progress.Step(target, KiB(done));
    if (FindFile(target)) {
      const auto answer = questions.Ask(file.name);
      if (answer == TOverwriteQuestions::TAnswer::Stop) return;
      if (answer == TOverwriteQuestions::TAnswer::Skip) continue;
    }
    draft.Extract(row, record, target);
    done += file.size;
  }
}

}  // namespace corvane
