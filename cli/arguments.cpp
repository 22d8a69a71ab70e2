/*
 * Parses a command's words against its TCommandSpec into a map of positional arguments and a map
 * of option values, and rejects unknown, doubled, extra or missing items with TUsageError. The
 * getters then check that the name asked for is declared by the spec or shared by all commands, so
 * a misspelled name in a command's code throws logic_error instead of quietly reading nothing.
 * Absent arguments and options give the empty string or empty vector held in file statics, so the
 * returned references never dangle.
 */
#include <algorithm>
#include <stdexcept>

#include "cli/command.h"
#include "cli/messages.h"
#include "engine/messages.h"

namespace corvane {

namespace {

const TOptionSpec* FindOption(const TCommandSpec& spec, std::string_view name) {
  for (const TOptionSpec& option : spec.options)
    if (option.name == name) return &option;
  return nullptr;
}

bool DeclaredIn(const TCommandSpec& spec, std::string_view name) {
  if (FindOption(spec, name)) return true;
  return std::ranges::any_of(spec.arguments, [&](const TArgumentSpec& argument) { return argument.name == name; });
}

// Asked by the context of every command, whether the command takes them or not.
bool Shared(std::string_view name) {
  return name == kPasswordStdinOption.name || name == kUserOption.name || name == kJsonOption.name ||
         name == "DATABASE";
}

const std::string kEmpty;
const std::vector<std::string> kNoValues;

}  // namespace

TArguments::TArguments(const TCommandSpec& spec, const std::vector<std::string>& args) : spec_(spec) {
  const std::string command(spec.name);
  std::size_t positional = 0;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // After "--" every word is positional, even one starting with '-'.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" has size 1 and is taken as a positional argument.
    if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      const std::size_t equals = arg.find('=');
      // The name is the text before '=' or the whole word: "--out=x" gives name "--out" and value
      // "x".
      const std::string name = arg.substr(0, equals);
      const TOptionSpec* option = FindOption(spec, name);
      if (!option) throw TUsageError(FormatMessage(scli_unknownoption, name), command);
      std::string value;
      // An option without a value name is a flag. Giving it "=..." is an error, and its stored
      // value is the empty string.
      if (option->valueName.empty()) {
        if (equals != std::string::npos) throw TUsageError(FormatMessage(scli_optionnovalue, name), command);
      } else if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        // The next word is taken even if it begins with '-': "--out -x" stores "-x".
        value = args[++i];
      } else {
        throw TUsageError(FormatMessage(scli_optionneedsvalue, name), command);
      }
      // operator[] creates the entry, so a flag is recorded with one empty value and Has finds it.
      auto& values = options_[name];
      if (!values.empty() && !option->repeatable)
        throw TUsageError(FormatMessage(scli_optiontwice, name), command);
      values.push_back(std::move(value));
      continue;
    }
    // A last argument named "NAME..." takes every remaining one (Values(name)).
    const bool variadic = !spec.arguments.empty() && spec.arguments.back().name.ends_with("...");
    // With arguments {A, FILES...}, the first word goes to A. From the second word on, every word
    // goes to FILES... in options_, and only the second also goes into arguments_, so Values gives
    // the whole list.
    if (variadic && positional >= spec.arguments.size() - 1) {
      const std::string name(spec.arguments.back().name);
      if (positional++ == spec.arguments.size() - 1) arguments_[name] = arg;
      options_[name].push_back(arg);
      continue;
    }
    // Without a variadic tail, a word beyond the declared count is rejected.
    if (positional == spec.arguments.size())
      throw TUsageError(FormatMessage(scli_extraargument, arg), command);
    arguments_[std::string(spec.arguments[positional++].name)] = arg;
  }
  // After a variadic tail, positional can exceed the declared count, so it is clamped. With
  // arguments {A, B} and one word, only B is checked and it must not be required.
  for (positional = std::min(positional, spec.arguments.size()); positional < spec.arguments.size(); ++positional)
    if (spec.arguments[positional].required)
      throw TUsageError(FormatMessage(scli_missingargument, spec.arguments[positional].name), command);
  // Only declared names reach Has here, so RequireDeclared cannot throw from the constructor.
  for (const TOptionSpec& option : spec.options)
    if (option.required && !Has(option.name))
      throw TUsageError(FormatMessage(scli_optionrequired, option.name), command);
}

bool TArguments::Declares(std::string_view name) const { return DeclaredIn(spec_, name); }

// A shared name passes undeclared; the getters then find nothing and return empty.
void TArguments::RequireDeclared(std::string_view name) const {
  if (!Declares(name) && !Shared(name))
    throw std::logic_error("The command " + std::string(spec_.name) + " asks for '" + std::string(name) +
                           "', which it does not declare.");
}

const std::string& TArguments::Argument(std::string_view name) const {
  RequireDeclared(name);
  auto it = arguments_.find(name);
  // For a variadic argument this is only its first word; Values gives them all.
  return it == arguments_.end() ? kEmpty : it->second;
}

bool TArguments::Has(std::string_view option) const {
  RequireDeclared(option);
  return options_.find(option) != options_.end();
}

const std::string& TArguments::Value(std::string_view option) const {
  RequireDeclared(option);
  auto it = options_.find(option);
  // front() is the first occurrence; the rest of a repeatable option come from Values.
  return it == options_.end() ? kEmpty : it->second.front();
}

const std::vector<std::string>& TArguments::Values(std::string_view option) const {
  RequireDeclared(option);
  auto it = options_.find(option);
  return it == options_.end() ? kNoValues : it->second;
}

}  // namespace corvane
