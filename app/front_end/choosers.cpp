/*
 * Wraps the front end's file, folder and restore dialogs. Each wrapper builds a request, shows the
 * arrow cursor through TArrowCursor while the dialog is up, and passes on the front end's answer.
 * ParseFileFilter turns a bar-separated filter text into name and pattern pairs.
 */
#include "app/front_end/choosers.h"

#include "app/front_end/busy_cursor.h"
#include "app/front_end/message_box.h"

namespace corvane {

namespace {

TFileChoice FileChoice(std::string_view title, std::string_view filter, std::string_view startFolder) {
  TFileChoice choice;
  choice.title = std::string(title);
  choice.filters = ParseFileFilter(filter);
  choice.startFolder = std::string(startFolder);
  return choice;
}

}  // namespace

std::vector<TFileFilter> ParseFileFilter(std::string_view filter) {
  std::vector<std::string> parts;
  while (!filter.empty()) {
    // Example: "Text|*.txt|All|*.*" gives two filters. An unpaired last part is dropped, and "A|"
    // gives none.
    const std::size_t bar = filter.find('|');
    parts.emplace_back(filter.substr(0, bar));
    if (bar == std::string_view::npos) break;
    filter.remove_prefix(bar + 1);
  }
  std::vector<TFileFilter> filters;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) filters.push_back({parts[i], parts[i + 1]});
  return filters;
}

std::optional<std::string> AskFileToOpen(std::string_view title, std::string_view filter,
                                         std::string_view startFolder) {
  // The arrow lasts until the function returns, and the busy cursor comes back afterwards if a
  // busy phase is still open.
  TArrowCursor arrow;
  return FrontEnd().ChooseFileToOpen(FileChoice(title, filter, startFolder));
}

std::optional<std::vector<std::string>> AskFilesToOpen(std::string_view title, std::string_view filter,
                                                       std::string_view startFolder) {
  TArrowCursor arrow;
  std::optional<std::vector<std::string>> files =
      FrontEnd().ChooseFilesToOpen(FileChoice(title, filter, startFolder));
  // A selection with no files is reported as no choice, like a cancel.
  if (files && files->empty()) return std::nullopt;
  return files;
}

std::optional<std::string> AskFileToSave(std::string_view title, std::string_view filter,
                                         std::string_view startFolder, std::string_view fileName,
                                         std::string_view defaultExtension) {
  // The request is built before the arrow cursor appears, so the arrow covers only the dialog
  // itself.
  TFileChoice choice = FileChoice(title, filter, startFolder);
  choice.fileName = std::string(fileName);
  choice.defaultExtension = std::string(defaultExtension);
  TArrowCursor arrow;
  return FrontEnd().ChooseFileToSave(choice);
}

std::optional<std::string> AskFolder(std::string_view title, std::string_view startFolder) {
  TArrowCursor arrow;
  return FrontEnd().ChooseFolder({std::string(title), std::string(startFolder)});
}

TRestoreChoice AskRestore(std::string_view message, std::string_view backupModified,
                          std::string_view existingModified) {
  TArrowCursor arrow;
  return FrontEnd().AskRestore(
      {MessageText(message), std::string(backupModified), std::string(existingModified)});
}

}  // namespace corvane
