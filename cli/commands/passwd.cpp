// passwd: a new master password, a new cipher list, or both.

#include "app/users/properties_check.h"
#include "cli/ciphers.h"
#include "cli/command.h"
#include "cli/context.h"
#include "cli/messages.h"
#include "engine/base.h"
#include "engine/messages.h"
#include "engine/secure_buffer.h"
#include "platform/error.h"

namespace corvane {

namespace {

int RunPasswd(TCliContext& context, const TArguments& args) {
  TPwdBase& base = context.Open(TOpenFor::Writing);
  // The master password and the ciphers are properties of the whole database.
  base.RequireRights(nullptr, "A");
  const bool newCiphers = args.Has("--ciphers");
  // Without --ciphers the current list is read back, so the later assignment leaves the ciphers
  // unchanged.
  const std::string algorithms = newCiphers ? ParseCipherList(args.Value("--ciphers")) : base.Algorithms;
  // With --ciphers the prompt says that an empty answer keeps the current password.
  const std::string_view prompt = newCiphers ? scli_promptnewkeep : scli_promptnew;
  const TSecret typed = context.Secrets().ReadNew(FormatMessage(prompt, context.DatabasePath()));
  // An empty password is refused unless --ciphers is given; with it, empty means the password
  // stays as it is.
  if (typed.Empty() && !newCiphers) throw TError(std::string(serr_emptypassword));
  // The length check applies only to a typed password, so an empty one passed by --ciphers is not
  // rejected as too short.
  if (std::string tooShort = CheckMasterPasswordLength(typed.Text()); !typed.Empty() && !tooShort.empty()) {
    throw TError(tooShort);
  }
  // The typed text is converted to the engine's form before it is stored, and emptiness is tested
  // again on the converted value.
  const TSecret password = ToEngineText(typed);

  if (!password.Empty()) {
    // The old password is wiped in memory before being replaced.
    WipeString(base.Password);
    base.Password = password.Text();
  }
  base.Algorithms = algorithms;
  // The database is marked modified in every case, so Save writes it even when only the ciphers
  // change.
  base.SetModified(true);
  context.Save();
  return 0;
}

}  // namespace

extern const TCommand kPasswdCommand = {
    {
        .name = "passwd",
        .summary = "Change the master password and/or the ciphers of a database.",
        .arguments = {{"DATABASE", "the database file"}},
        .options = {{"--ciphers", "LIST",
                     "the new ciphers, by name or id, comma separated, in the order they are applied"},
                    kPasswordStdinOption,
                    kUserOption},
        .description = "The current master password is asked first, then the new one (twice on the "
                       "terminal; the next line with --password-stdin). With --ciphers an empty new "
                       "password keeps the current one. A new password must be as long as the settings' minimum "
                       "(8 characters unless set otherwise). Needs administrator rights. The database is saved.",
        .example = "corvane-cli passwd Private.cvd --ciphers Serpent,Twofish",
    },
    &RunPasswd,
};

}  // namespace corvane
