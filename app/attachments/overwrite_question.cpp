/*
 * Decides per file whether to replace, showing a box only in Ask mode. "Yes to all" switches this
 * object's mode to All, so later calls in the same run return true without asking.
 */
#include "app/attachments/overwrite_question.h"

#include <string>

#include "app/front_end/message_box.h"
#include "app/messages.h"
#include "engine/messages.h"
#include "platform/error.h"

namespace corvane {

namespace {

constexpr int kIdYesToAll = 10;

}  // namespace

bool TOverwriteQuestion::Replace(std::string_view name) {
  // Without a box: All answers true and None answers false.
  if (mode_ != TOverwrite::Ask) return mode_ == TOverwrite::All;
  const std::string question = FormatMessage(soverwritefile, name);
  // With a single file, only Yes replaces; No or closing the box keeps the file.
  if (!several_) return MsgBox(question, kMbYesNo | kMbIconQuestion) == kIdYes;
  const TMsgButton buttons[] = {{std::string(smsgboxyes), kIdYes | kMsgDefaultButton},
                                {std::string(syestoall), kIdYesToAll},
                                {std::string(smsgboxno), kIdNo},
                                {std::string(smsgboxcancel), kIdCancel}};
  switch (CustomMsgBox(question, {}, {}, {}, buttons, TMsgIcon::Question)) {
    case kIdYes: return true;
    case kIdYesToAll: mode_ = TOverwrite::All; return true;
    case kIdNo: return false;
    // Cancel, closing the box or any other result throws Cancelled, which ends the whole run.
    default: throw TError(std::string(susercanceled), TErrorKind::Cancelled);
  }
}

}  // namespace corvane
