/*
 * Decides and shows an open database's access from the user's rights and the file lock.
 * UserMayModify asks CanModify with the read-only flag briefly cleared; UpdateDatabaseState uses
 * it and OpenForWrite to set ReadOnly, releasing the file when nothing will be written or others
 * write concurrently, and then asks any installed front end to redraw.
 */
#include "app/session/state.h"

#include "app/front_end/front_end.h"
#include "app/locations/known_databases.h"
#include "app/front_end/message_box.h"
#include "app/session/messages.h"
#include "engine/messages.h"
#include "platform/error.h"

namespace corvane {

bool UserMayModify(TPwdBase& base) {
  const std::uint8_t readOnly = base.ReadOnly;
  base.ReadOnly = 0;
  const bool mayModify = base.CanModify();
  base.ReadOnly = readOnly;
  return mayModify;
}

void ReleaseFileStream(TPwdBase& base) {
  if (!base.FileStream.IsOpen()) return;
  try {
    base.FileStream.Close();
  } catch (const TError&) {
    // A close that throws is not passed on; the stream is replaced with a default-built TFile.
    base.FileStream = TFile();
  }
}

void UpdateDatabaseState(TPwdBase& base, bool showMessage, bool recheck) {
  if (IsDatabaseOpen(base) && recheck) {
    base.ReadOnly = 0;
    if (!UserMayModify(base)) {
      ReleaseFileStream(base);
      base.ReadOnly = 1;
    } else if (!base.OpenForWrite()) {
      base.ReadOnly = 1;
      if (showMessage) ShowOpenedReadOnly(base);
    } else if (base.ConcurrentWrite) {
      ReleaseFileStream(base);
    }
  }
  if (TFrontEnd* frontEnd = InstalledFrontEnd()) frontEnd->RefreshDatabase(base);
}

void ShowOpenedReadOnly(const TPwdBase& base) {
  MsgBox(FormatMessage(sdbopenedreadonly, DisplayName(base)), kMbIconWarning);
}

std::string DatabaseCaption(const TPwdBase& base) {
  const std::string name = DisplayName(base);
  if (IsDatabaseOpen(base) && base.ReadOnly) return FormatMessage(sdbreadonlycaption, name);
  return name;
}

}  // namespace corvane
