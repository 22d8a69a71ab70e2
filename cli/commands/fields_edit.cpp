// fields-edit: changes the field structure of a folder to a description read
// as JSON, as the field-structure editor would.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/field_structure/choice.h"
#include "app/field_structure/edit.h"
#include "app/front_end/front_end.h"
#include "app/front_end/message_box.h"
#include "app/front_end/windowless_front_end.h"
#include "cli/command.h"
#include "cli/commands/field_structure_json.h"
#include "cli/context.h"
#include "engine/base.h"
#include "engine/messages.h"
#include "platform/file.h"
#include "platform/unique_fd.h"

namespace corvane {

namespace {

// The cap on the JSON description: 1 << 20 = 1,048,576 bytes. ReadBounded checks it after each
// chunk has been appended.
constexpr std::size_t kMaxDescriptionBytes = 1 << 20;

constexpr std::string_view scli_fieldsbothchoices = "Give either --independent or --edit-parent, not both.";
constexpr std::string_view scli_fieldsnoterminal =
    "There is no terminal to ask; give --independent or --edit-parent.";
constexpr std::string_view scli_fieldsprompt = "[y] independent structure, [n] edit the parent's, [c] cancel: ";
constexpr std::string_view scli_fieldscancelled = "The field structure was not changed.";
constexpr std::string_view scli_fieldstoolarge = "The fields description is larger than %d bytes.";
constexpr std::string_view scli_fieldsunreadable = "The fields description could not be read: %s";
// Prefixes for an error in one field entry: its place counted from 1, and its name when it has
// one.
constexpr std::string_view scli_fieldsinfield = "Field %d:";
constexpr std::string_view scli_fieldsinnamedfield = "Field %d (%s):";

// Answers the inheritance question by the option given, else on the terminal.
class TStructureQuestion : public TWindowlessFrontEnd {
 public:
  // Set to kIdYes by --independent or to kIdNo by --edit-parent. When it is set, the terminal is
  // never asked.
  std::optional<int> answer;

  // While this front end is installed, every message box gets this answer, not only the
  // inheritance question. A preset answer is returned for any request.
  TMessageAnswer ShowMessage(const TMessageRequest& request) override {
    if (answer) return {*answer, false};
    // The question goes to /dev/tty, not to standard input, which may carry the passwords and the
    // description. With no terminal, the command fails and shows the question together with a hint
    // to use an option.
    TUniqueFd tty(::open("/dev/tty", O_RDWR | O_CLOEXEC));
    if (tty.Get() < 0) throw TError(request.text + "\n\n" + std::string(scli_fieldsnoterminal));
    const std::string question = request.text + "\n" + std::string(scli_fieldsprompt);
    // A failed write to the terminal counts as cancel.
    if (::write(tty.Get(), question.data(), question.size()) < 0) return {kIdCancel, false};
    char c = 0;
    std::string line;
    while (::read(tty.Get(), &c, 1) == 1 && c != '\n') line += c;
    if (line == "y" || line == "Y") return {kIdYes, false};
    if (line == "n" || line == "N") return {kIdNo, false};
    return {kIdCancel, false};
  }
};

// Runs ChooseStructureFolder with the question front end installed, so its inheritance question is
// answered by the option or on the terminal. A null result means the user cancelled; it becomes an
// error, so nothing is written.
TPwdFolder& EditedFolder(TPwdFolder& folder, const TArguments& args) {
  TStructureQuestion question;
  // These two never both apply, because RunFieldsEdit refuses that combination before this point.
  if (args.Has("--independent")) question.answer = kIdYes;
  if (args.Has("--edit-parent")) question.answer = kIdNo;
  // `installed` stays alive across the ChooseStructureFolder call, so the questions raised there
  // reach `question`.
  TFrontEndInstallation installed(question);
  TPwdFolder* edited = ChooseStructureFolder(folder);
  if (!edited) throw TError(std::string(scli_fieldscancelled));
  return *edited;
}

// All of a source, at most kMaxDescriptionBytes; `read` gives the next bytes,
// none at the end.
template <class TRead>
std::string ReadBounded(TRead read) {
  // Reads in chunks of 64 KiB until `read` returns 0. The size is checked after each append, so a
  // source of exactly 1,048,576 bytes is accepted and one of 1,048,577 bytes is refused. Up to one
  // chunk past the cap may be buffered before the refusal.
  std::string text;
  char buffer[1 << 16];
  while (const std::size_t count = read(buffer, sizeof buffer)) {
    text.append(buffer, count);
    if (text.size() > kMaxDescriptionBytes)
      throw TError(FormatMessage(scli_fieldstoolarge, static_cast<int>(kMaxDescriptionBytes)));
  }
  return text;
}

// The description: the file of --file, else the rest of standard input (the
// passwords of --password-stdin have been read from it line by line).
std::string ReadDescription(const TArguments& args) {
  if (args.Has("--file")) {
    TFile file = TFile::Open(args.Value("--file"), TFile::TMode::kRead);
    // The count returned by TFile::Read drives the loop; a count of 0 ends it.
    return ReadBounded([&](char* buffer, std::size_t size) {
      return file.Read(std::span(reinterpret_cast<std::uint8_t*>(buffer), size));
    });
  }
  // Reads file descriptor 0 directly. EINTR retries the read, any other error throws with
  // strerror's text, and 0 at the end of input ends ReadBounded.
  return ReadBounded([](char* buffer, std::size_t size) -> std::size_t {
    for (;;) {
      const ssize_t count = ::read(0, buffer, size);
      if (count >= 0) return static_cast<std::size_t>(count);
      if (errno != EINTR) throw TError(FormatMessage(scli_fieldsunreadable, std::strerror(errno)));
    }
  });
}

int RunFieldsEdit(TCliContext& context, const TArguments& args) {
  // Checked before the database is opened, so a contradictory command line fails before any other
  // work.
  if (args.Has("--independent") && args.Has("--edit-parent"))
    throw TUsageError(std::string(scli_fieldsbothchoices), "fields-edit");
  TPwdBase& base = context.Open(TOpenFor::Writing);
  TPwdFolder& folder = context.Folder(args.Argument("FOLDER"));
  // Customizing fields is the administrator's.
  folder.RequireRights("A");
  // Rights are checked on the folder that was named, before the folder that is actually edited is
  // chosen, which may be a parent.
  TPwdFolder& edited = EditedFolder(folder, args);
  // The current structure is read first and the JSON is applied onto it. This is how an entry with
  // a number keeps whatever it leaves out.
  TFieldStructureEdit edit = ReadFieldStructureEdit(edited);
  ApplyFieldStructureJson(ReadDescription(args), edit);
  try {
    // The whole edit is committed in one call; an error names the failing entry by its index in
    // edit.fields.
    CommitFieldStructureEdit(base, edited.Guid, edit);
  } catch (const TFieldRecError& error) {
    // The entry's place in the description, and its name when it has one.
    const int place = static_cast<int>(error.FieldIndex() + 1);
    // .at throws std::out_of_range if the index lies beyond edit.fields.
    const std::string& name = edit.fields.at(error.FieldIndex()).name;
    throw TError((name.empty() ? FormatMessage(scli_fieldsinfield, place)
                               : FormatMessage(scli_fieldsinnamedfield, place, name)) +
                 "\r" + error.what());
  }
  // Reached only after a successful commit; any throw above returns before Save.
  context.Save();
  return 0;
}

}  // namespace

// The command's entry in the command table; RunFieldsEdit is its handler.
extern const TCommand kFieldsEditCommand = {
    {
        .name = "fields-edit",
        .summary = "Change the field structure of a folder to a JSON description.",
        .arguments = {{"DATABASE", "the database file"}, {"FOLDER", "the folder, by path or id"}},
        .options = {{"--file", "PATH", "read the description from PATH instead of standard input"},
                    {"--independent", "",
                     "when the folder inherits its structure, give it and its children an independent one"},
                    {"--edit-parent", "",
                     "when the folder inherits its structure, change the inherited structure in the folder above "
                     "that holds it"},
                    kPasswordStdinOption,
                    kUserOption},
        .description =
            "The description has the form that 'fields --json' prints: \"sections\", the list of section "
            "names, and \"fields\", the list of fields, each with \"number\", \"name\", \"type\" (String, "
            "Date, Integer, Float, Checkbox), \"kind\" (for String: Regular string, Password field, "
            "Multiline text, Clickable URL, Predefined values), \"section\" (an index into the sections, or "
            "a section's name), \"description\", \"defaultValue\" and \"predefinedValues\". A field with "
            "a number keeps what its entry leaves out; an entry without a number adds a field. Fields are "
            "ordered within their section as they are listed; \"position\" and the column members are not "
            "read.\n\nA field that is not listed is deleted with its values in every record. A changed type "
            "converts the values through their text; what does not convert becomes 0. The program's own "
            "fields (created, modified, expire on, modified by) can only be renamed and moved to another "
            "section. Nothing is changed unless the whole description is valid.\n\nWhen the folder inherits "
            "its structure, --independent gives it a copy of its own (the numbers of the listed fields are "
            "those the inherited structure shows), and --edit-parent changes the inherited structure; "
            "without either the terminal asks. With --password-stdin the passwords come first, then the "
            "description. Needs the administrator right; the database is saved.",
        .example = "corvane-cli fields-edit Private.cvd Work --independent --file fields.json",
    },
    &RunFieldsEdit,
};

}  // namespace corvane
