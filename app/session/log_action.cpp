/*
 * Enforces a database's demand that actions be logged. Because TryToLogAction fails every time, a
 * demanding database always reaches the failure dialog. The loop there repeats on Retry. Setup
 * hands the decision to the administrator path, and Cancel or any other answer refuses the action.
 */
#include "app/session/log_action.h"

#include <array>
#include <string>

#include "app/front_end/message_box.h"
#include "app/messages.h"
#include "app/session/logon.h"
#include "app/session/messages.h"
#include "app/session/properties.h"
#include "engine/messages.h"

namespace corvane {

namespace {

// Answer id of the Setup button, returned by CustomMsgBox beside kIdRetry and kIdCancel.
constexpr int kIdSetup = 8;

// No log server can be reached from here: every attempt fails the same way.
bool TryToLogAction(const TPwdBase&, std::string_view) { return false; }

// Cancel answers Enter, so a person who only confirms never gets past the demand.
int AskAfterFailedLogging() {
  const std::string text = std::string(slogactionfailed) + "\r" + std::string(slogserverunreachable) + "\r\r" +
                           std::string(slogdesktoponly);
  const std::array<TMsgButton, 3> buttons{{{std::string(smsgboxretry), kIdRetry},
                                           {std::string(slogsetupbutton), kIdSetup},
                                           {std::string(smsgboxcancel), kIdCancel | kMsgDefaultButton}}};
  return CustomMsgBox(text, smsgboxtitleerror, {}, {}, buttons, TMsgIcon::Error);
}

// Administrator means the current identities hold the "A" right.
bool IsAdministrator(const TPwdBase& base) { return base.HasRights(nullptr, "A"); }

bool SetUpLogging(TPwdBase& base) {
  // A non-administrator must first log on, with that logon's own action logging switched off. A
  // cancelled or failed logon refuses.
  if (!IsAdministrator(base) && !Logon(base, /*logAction=*/false)) return false;
  // The rights are checked again, because a successful logon may be as someone who is still not an
  // administrator.
  if (!IsAdministrator(base)) {
    MsgBox(spwdaccessdenied, kMbIconError);
    return false;
  }
  return EditDatabaseProperties(base, /*fromLogging=*/true);
}

}  // namespace

bool LogUserAction(TPwdBase& base, std::string_view action) {
  // Logging is waived when the database does not log actions or when it sets
  // kSkipActionLoggingOnDevice.
  if (!base.LogActions || (base.OptionFlags & kSkipActionLoggingOnDevice)) return true;
  // Every attempt fails, so Retry only brings the same dialog back. The loop ends through Setup or
  // Cancel.
  for (;;) {
    if (TryToLogAction(base, action)) return true;
    switch (AskAfterFailedLogging()) {
      case kIdRetry:
        continue;
      case kIdSetup:
        return SetUpLogging(base);
      default:
        return false;
    }
  }
}

}  // namespace corvane
