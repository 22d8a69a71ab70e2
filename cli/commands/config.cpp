// config: the program's settings as they are in force, which policy locks
// which, and setting one of the main options.

#include <iostream>

#include "app/front_end/front_end.h"
#include "app/locations/folders.h"
#include "app/settings/main_options.h"
#include "app/settings/settings.h"
#include "cli/command.h"
#include "cli/commands/locations_front_end.h"
#include "cli/context.h"
#include "engine/messages.h"

namespace corvane {

namespace {

// Only this command uses these two messages, so they stay local to it.
constexpr std::string_view scli_unknownsetting = "Unknown setting '%s'.";
constexpr std::string_view scli_lockedby = " (set by the policy %s)";

const TMainOption& FindOption(std::string_view name) {
  const TMainOption* option = FindMainOption(name);
  // An unknown name is wrong usage tied to "config", so the caller can point to this command's
  // help.
  if (!option) throw TUsageError(FormatMessage(scli_unknownsetting, name), "config");
  return *option;
}

void PrintOption(std::ostream& out, const TMainOption& option) {
  out << option.Name() << " = " << EffectiveOptionValue(option);
  // A locked option gets a suffix naming its policy, e.g. "BackupCnt = 10 (set by the policy X)".
  if (OptionLocked(option)) out << FormatMessage(scli_lockedby, option.policy);
  out << '\n';
}

int RunConfig(TCliContext& context, const TArguments& args) {
  // The front end and the database folders are set up before anything else, on every path, listing
  // included.
  TLocationsFrontEnd frontEnd(context.Out(), std::cerr);
  TFrontEndInstallation installed(frontEnd);
  LoadDatabaseFolders();
  const std::string& name = args.Argument("KEY");
  const std::string& value = args.Argument("VALUE");
  // An empty VALUE cannot be told from an absent one, so setting the empty text needs --empty.
  const bool changing = !value.empty() || args.Has("--empty");
  // Without KEY, both VALUE and --empty are ignored, and every main option is listed in
  // MainOptions() order.
  if (name.empty()) {
    TSettingsAccess access(false);
    for (const TMainOption& option : MainOptions()) PrintOption(context.Out(), option);
    return 0;
  }
  const TMainOption& option = FindOption(name);
  // The value is set before the option is printed, so the line shows the new value as it is now in
  // force.
  if (changing) SetMainOption(option, value);
  TSettingsAccess access(false);
  PrintOption(context.Out(), option);
  return 0;
}

}  // namespace

extern const TCommand kConfigCommand = {
    {
        .name = "config",
        .summary = "Show the settings in force, or set one.",
        .arguments = {{"KEY", "the setting to show or set", false}, {"VALUE", "the new value", false}},
        .options = {{"--empty", "", "set KEY to the empty text"}},
        .description = "Without KEY every main setting is shown as the program uses it: the settings file or "
                       "registry with the defaults filled in, and the value of a policy where one locks the "
                       "setting (marked with the policy's name). With KEY only that one; with VALUE too it is "
                       "set first. Settings locked by a policy cannot be set. Yes/no settings take true or "
                       "false; numbers are checked against the range the options allow. A new file-name "
                       "template must contain \"*\" and renames every database file by it.",
        .example = "corvane-cli config BackupCnt 10",
    },
    &RunConfig,
};

}  // namespace corvane
