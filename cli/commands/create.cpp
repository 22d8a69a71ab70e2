// create: a new database file.

#include "app/users/properties_check.h"
#include "cli/ciphers.h"
#include "cli/command.h"
#include "cli/context.h"
#include "cli/messages.h"
#include "engine/cipher_registry.h"
#include "engine/messages.h"
#include "platform/codepage.h"
#include "platform/error.h"

namespace corvane {

namespace {

int RunCreate(TCliContext& context, const TArguments& args) {
  // Without --ciphers every algorithm is used. A given list is parsed here, before any password is
  // asked.
  const std::string algorithms = args.Has("--ciphers") ? ParseCipherList(args.Value("--ciphers")) : AllAlgorithms();
  // Utf8ToAnsi throws TError for text the code page cannot hold, so a bad --name or --description
  // fails before the password is typed.
  const std::string name = Utf8ToAnsi(args.Value("--name"));
  const std::string description = Utf8ToAnsi(args.Value("--description"));
  // ReadNew asks twice on the terminal, or reads one line with --password-stdin; the prompt names
  // the file being created.
  const TSecret typed = context.Secrets().ReadNew(FormatMessage(scli_promptnew, context.DatabasePath()));
  if (typed.Empty()) throw TError(std::string(serr_emptypassword));
  // Services start only after the password is read, because the minimum length comes from the
  // settings they load.
  context.StartServices();  // the settings hold the minimum length
  // An empty result means the length is enough; any other text is the message shown to the user.
  if (std::string tooShort = CheckMasterPasswordLength(typed.Text()); !tooShort.empty()) throw TError(tooShort);
  // The typed text is converted to the engine's form before Create uses it as the master password.
  const TSecret password = ToEngineText(typed);
  context.Create(name, description, password, algorithms);
  return 0;
}

}  // namespace

extern const TCommand kCreateCommand = {
    {
        .name = "create",
        .summary = "Create a new database file.",
        .arguments = {{"DATABASE", "the file to create; it must not exist"}},
        .options = {{"--name", "NAME", "the database's name", true},
                    {"--description", "TEXT", "the database's description"},
                    {"--ciphers", "LIST",
                     "the ciphers, by name or id, comma separated, in the order they are applied; "
                     "all eight by default"},
                    kPasswordStdinOption},
        .description = "The master password is asked twice on the terminal, or read once from "
                       "standard input with --password-stdin; it must be as long as the settings' "
                       "minimum (8 characters unless set otherwise). The ciphers are Blowfish, Cast128, 3DES, "
                       "RC4, Rijndael, Serpent, Tea and Twofish.",
        .example = "corvane-cli create Private.cvd --name Private --ciphers Rijndael,Twofish",
    },
    &RunCreate,
};

}  // namespace corvane
