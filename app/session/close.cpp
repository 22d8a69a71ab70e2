#include "app/session/close.h"

#include "app/front_end/front_end.h"
#include "app/locations/known_databases.h"
#include "app/front_end/message_box.h"
#include "app/session/messages.h"
#include "app/session/modal.h"
#include "app/session/write_bracket.h"
#include "engine/messages.h"

namespace corvane {

namespace {

void Redraw(TPwdBase& base) {
  if (TFrontEnd* frontEnd = InstalledFrontEnd()) frontEnd->RefreshDatabase(base);
}

// Saves with the automatic backup, in the write bracket: a shared database
// takes in what other writers saved first, so that none of it is lost.
void SaveWithBackup(TPwdBase& base) {
  TWriteBracket bracket(base);
  bracket.Save(/*makeBackup=*/true);
}

}  // namespace

bool QueryCloseDatabase(TPwdBase& base) {
  if (!IsDatabaseOpen(base) || !base.Modified) return true;
  if (TFrontEnd* frontEnd = InstalledFrontEnd()) frontEnd->BringToFront();
  switch (MsgBox(FormatMessage(sdbmodifiedsave, DisplayName(base)), kMbYesNoCancel | kMbIconQuestion)) {
    case kIdYes:
      SaveWithBackup(base);
      return true;
    case kIdNo:
      return true;
    default:
      return false;
  }
}

bool CloseDatabase(TPwdBase& base) {
  if (!base.ConcurrentWrite && IsDatabaseOpen(base)) {
    if (TFrontEnd* frontEnd = InstalledFrontEnd()) frontEnd->StoreListSelection(base);
  }
  if (!QueryCloseDatabase(base)) return false;
  base.Close();
  Redraw(base);
  return true;
}

void SaveAndCloseDatabase(TPwdBase& base) {
  if (base.Modified) SaveWithBackup(base);
  CloseDatabase(base);
}

void CloseOpenDatabases(const std::function<bool(const TPwdBase&)>& which) {
  // The list is walked by position inside a modal phase: an error shown on
  // the way must not let a folder refresh change the list under the walk.
  TModalPhase modal;
  for (std::size_t i = 0; i < KnownDatabases().size(); ++i) {
    TPwdBase& base = *KnownDatabases()[i].base;
    if (!IsDatabaseOpen(base) || !which(base)) continue;
    try {
      SaveAndCloseDatabase(base);
    } catch (const std::exception& error) {
      ShowError(error);
    }
  }
}

void CloseAllDatabases() {
  CloseOpenDatabases([](const TPwdBase&) { return true; });
}

}  // namespace corvane
