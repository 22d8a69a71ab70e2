/*
 * RepairAttachments asks first, then checks the database while a TShownProgress sends the
 * database's progress to the front end. The scoped object puts the previous callback back when the
 * check returns or throws. RepairReport turns the removed names into the text shown to the person.
 */
#include "app/attachments/repair.h"

#include "app/front_end/busy_cursor.h"
#include "app/front_end/message_box.h"
#include "app/front_end/progress_display.h"
#include "app/messages.h"
#include "engine/attachments_check.h"
#include "engine/base.h"
#include "platform/codepage.h"
#include "engine/messages.h"
#include "platform/error.h"

namespace corvane {

namespace {

// The database's progress goes to the front end for as long as it lives,
// and notes whether the person cancelled there (the check ends quietly then).
class TShownProgress {
 public:
  // The previous callback is moved out and held, and the destructor puts it back even when the
  // check throws.
  explicit TShownProgress(TPwdBase& base) : base_(base), previous_(std::move(base.Progress.Callback)) {
    base_.Progress.Callback = [this, show = FrontEndProgress()](std::uint32_t value, const std::string& caption,
                                                                TProgressAction action) {
      try {
        show(value, caption, action);
      } catch (...) {
        // Any error from the display counts as a cancel and is passed on into the check.
        canceled_ = true;
        throw;
      }
    };
  }
  ~TShownProgress() { base_.Progress.Callback = std::move(previous_); }
  // Copying is deleted because the lambda captures this and the destructor restores the callback;
  // a copy would restore it twice.
  TShownProgress(const TShownProgress&) = delete;
  TShownProgress& operator=(const TShownProgress&) = delete;

  bool Canceled() const { return canceled_; }

 private:
  TPwdBase& base_;
  TProgressCallback previous_;
  bool canceled_ = false;
};

}  // namespace

std::vector<std::string> RepairAttachments(TPwdBase& base, bool ask) {
  if (ask && MsgBox(scheckquestion, kMbYesNo | kMbIconQuestion) != kIdYes) throw TError(std::string(susercanceled), TErrorKind::Cancelled);
  TBusyCursor busy;
  TShownProgress shown(base);
  std::vector<std::string> removed = CheckAttachments(base);
  // The check can return normally after a cancel, so the flag is turned into a Cancelled error
  // here; removals made so far stand.
  if (shown.Canceled()) throw TError(std::string(susercanceled), TErrorKind::Cancelled);
  return removed;
}

std::string RepairReport(const std::vector<std::string>& removed) {
  if (removed.empty()) return std::string(snotcorrupted);
  std::string report(srepaired);
  // Each name is converted from engine text and put on its own line after srepaired.
  for (const std::string& name : removed) report += "\r\n" + AnsiToUtf8(name);
  return report;
}

}  // namespace corvane
