#include "app/backup/synchronize.h"

#include <vector>

#include "app/front_end/busy_cursor.h"
#include "app/front_end/front_end.h"
#include "app/locations/known_databases.h"
#include "app/locations/path.h"
#include "app/front_end/message_box.h"
#include "app/front_end/prompts.h"
#include "app/front_end/secret_text.h"
#include "app/session/logon.h"
#include "app/session/open.h"
#include "app/session/write_bracket.h"
#include "engine/merge.h"
#include "engine/messages.h"
#include "platform/codepage.h"
#include "platform/error.h"

namespace corvane {

namespace {

// Opens the remote copy: first with the local password, then with what the
// person types. False when the person cancelled or every attempt failed.
bool OpenRemote(TPwdBase& remote, const TPwdBase& local) {
  try {
    TBusyCursor busy;
    remote.Open(local.Password);
    return true;
  } catch (const TError&) {
    // A different password: the prompt asks for it.
  }
  const std::string name(NameOfFile(remote.FileName));
  for (int attempt = 0; attempt < kPasswordAttempts; ++attempt) {
    const std::optional<TSecretText> typed = PromptPassword(name);
    if (!typed) return false;
    try {
      const TSecretText password(PasswordToAnsi(typed->Text()));
      if (password.Empty()) throw TError(std::string(serr_invalidpassword));
      TBusyCursor busy;
      remote.Open(password.Text());
      return true;
    } catch (const std::exception& error) {
      ShowError(error);
    }
  }
  return false;
}

// The same person in the remote is logged on without asking. Otherwise a
// remote that requires a logon asks for one.
bool LogonRemote(TPwdBase& remote, const TPwdBase& local) {
  return LogonSameUser(remote, local) || !remote.RequireLogon || Logon(remote, /*logAction=*/true);
}

// A copy open read only and not shared belongs to another writer.
void RefuseReadOnly(const TPwdBase& base) {
  if (base.ReadOnly && !base.ConcurrentWrite) throw TError(FormatMessage(ssyncreadonly, DatabaseName(base)));
}

std::string RunMerges(TPwdBase& local, TPwdBase& remote, bool oneWay) {
  TBusyCursor busy;
  RefuseReadOnly(local);
  if (!oneWay) RefuseReadOnly(remote);
  // Each copy that is written is held in its write bracket, which takes in
  // what other writers saved before it; a remote that is only read still
  // takes in the latest save, to merge from it.
  TWriteBracket localBracket(local);
  std::optional<TWriteBracket> remoteBracket;
  if (!oneWay)
    remoteBracket.emplace(remote);
  else if (&remote != &local)
    TakeInSavedChanges(remote);

  // Each part names its database as it was before the merge (which may rename it).
  std::string report = FormatMessage(slocalsynced, DatabaseName(local));
  report += Merge(local, remote);
  localBracket.Save(/*makeBackup=*/true);
  if (!oneWay) {
    report += FormatMessage(sremotesynced, DatabaseName(remote));
    report += Merge(remote, local);
    // The remote's backups would mix with the local ones of the same name.
    remoteBracket->Save(/*makeBackup=*/false);
  }
  return report;
}

}  // namespace

std::optional<std::string> Synchronize(TPwdBase& local, const std::string& remoteFile, bool oneWay, bool silent) {
  // A remote open in the program is synchronised as it is open, with its
  // session; a second reader of its file would find it held.
  TPwdBase* known = FindKnownDatabase(remoteFile);
  const bool remoteInProgram = known && IsDatabaseOpen(*known);
  TPwdBase copy;
  TPwdBase& remote = remoteInProgram ? *known : copy;
  copy.FileName = remoteFile;
  std::optional<std::string> report;
  try {
    if (remoteInProgram || (OpenRemote(copy, local) && LogonRemote(copy, local)))
      report = RunMerges(local, remote, oneWay);
  } catch (const std::exception& error) {
    ShowError(error);
  }
  copy.Close();
  if (TFrontEnd* frontEnd = InstalledFrontEnd()) {
    frontEnd->RefreshDatabase(local);
    if (remoteInProgram && &remote != &local) frontEnd->RefreshDatabase(remote);
  }
  if (report && !silent) MsgBox(*report, kMbOk | kMbIconInformation);
  return report;
}

}  // namespace corvane
