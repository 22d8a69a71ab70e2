/*
 * Turns the item paths given on the command line into folders and records of an open database, and
 * turns an item back into a path. A path is UTF-8 names split at '/', each converted to the
 * engine's code page before it is compared. A path of a single name that parses as a braced id
 * names an item directly. Folders are matched by name and records by title, and a record for which
 * Visible is false is treated as absent.
 */
#include "cli/paths.h"

#include "cli/messages.h"
#include "engine/base.h"
#include "engine/messages.h"
#include "platform/codepage.h"
#include "platform/error.h"

namespace corvane {

// Empty names are dropped, so leading, trailing and doubled slashes do not matter: "/a//b/" gives
// {"a","b"}, and "/" gives no names, which means the root. The loop runs while start <= size so
// that the last name, the one after the final slash, is taken too.
std::vector<std::string> SplitItemPath(std::string_view utf8Path) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= utf8Path.size()) {
    std::size_t end = utf8Path.find('/', start);
    if (end == std::string_view::npos) end = utf8Path.size();
    if (end > start) names.push_back(Utf8ToAnsi(utf8Path.substr(start, end - start)));
    start = end + 1;
  }
  return names;
}

bool Visible(const TPwdItem& item) { return item.IsFolder() || item.HasRights(""); }

// Exact name comparison; when several subfolders share a name, the first in the item list wins.
TPwdFolder* FindSubfolder(const TPwdFolder& parent, std::string_view name) {
  for (TPwdItem* item : parent.Items->Items())
    if (item->IsFolder() && static_cast<TPwdFolder*>(item)->Name == name) return static_cast<TPwdFolder*>(item);
  return nullptr;
}

namespace {

// Whether `text` is an id in registry text form; `item` is then the item it
// names, or nullptr when no item has it.
bool ItemById(TPwdBase& base, std::string_view text, TPwdItem*& item) {
  // Only text starting with '{' is tried as an id. Once it parses, a missing or invisible item
  // still returns true with nullptr, so the caller reports "not found" and does not go on to look
  // for a folder or title of that text.
  if (text.empty() || text.front() != '{') return false;
  const auto id = TGuid::Parse(text);
  if (!id) return false;
  item = base.FindItem(*id);
  if (item && !Visible(*item)) item = nullptr;
  return true;
}

// Walks only the first `count` names; any missing one reports the whole path as a folder that does
// not exist.
TPwdFolder& WalkFolders(TPwdBase& base, const std::vector<std::string>& names, std::size_t count,
                        std::string_view utf8Path) {
  TPwdFolder* folder = &base;
  for (std::size_t i = 0; i < count; ++i) {
    folder = FindSubfolder(*folder, names[i]);
    if (!folder) throw TError(FormatMessage(scli_foldernotfound, utf8Path));
  }
  return *folder;
}

}  // namespace

TPwdFolder& ResolveFolder(TPwdBase& base, std::string_view utf8Path) {
  const std::vector<std::string> names = SplitItemPath(utf8Path);
  TPwdItem* item = nullptr;
  if (names.size() == 1 && ItemById(base, names[0], item)) {
    if (!item) throw TError(FormatMessage(scli_foldernotfound, utf8Path));
    if (!item->IsFolder()) throw TError(FormatMessage(scli_notafolder, utf8Path));
    return *static_cast<TPwdFolder*>(item);
  }
  TPwdFolder* folder = &base;
  for (const std::string& name : names) {
    TPwdFolder* next = FindSubfolder(*folder, name);
    // When no folder has the name but a visible record in the same folder has it as its title, the
    // error says the item is a record, not that it is missing.
    if (!next) {
      for (TPwdItem* child : folder->Items->Items())
        if (!child->IsFolder() && Visible(*child) && static_cast<TPwdPassword*>(child)->TitleText() == name)
          throw TError(FormatMessage(scli_notafolder, utf8Path));
      throw TError(FormatMessage(scli_foldernotfound, utf8Path));
    }
    folder = next;
  }
  return *folder;
}

TPwdPassword& ResolveRecord(TPwdBase& base, std::string_view utf8Path) {
  const std::vector<std::string> names = SplitItemPath(utf8Path);
  // An empty name list means the root, which is a folder and so cannot be a record.
  if (names.empty()) throw TError(FormatMessage(scli_notarecord, utf8Path));
  TPwdItem* item = nullptr;
  if (names.size() == 1 && ItemById(base, names[0], item)) {
    if (!item) throw TError(FormatMessage(scli_recordnotfound, utf8Path));
    if (item->IsFolder()) throw TError(FormatMessage(scli_notarecord, utf8Path));
    return *static_cast<TPwdPassword*>(item);
  }
  // All names but the last are folders; the last is the record's title.
  TPwdFolder& folder = WalkFolders(base, names, names.size() - 1, utf8Path);
  std::vector<TPwdPassword*> matches;
  for (TPwdItem* item : folder.Items->Items())
    if (!item->IsFolder() && Visible(*item) && static_cast<TPwdPassword*>(item)->TitleText() == names.back())
      matches.push_back(static_cast<TPwdPassword*>(item));
  if (matches.empty()) {
    if (FindSubfolder(folder, names.back())) throw TError(FormatMessage(scli_notarecord, utf8Path));
    throw TError(FormatMessage(scli_recordnotfound, utf8Path));
  }
  // Several visible records in one folder share the title. The error lists their ids so that the
  // user can give one of them instead.
  if (matches.size() > 1) {
    std::string ids;
    for (TPwdPassword* match : matches) ids += "\n  " + match->Guid.ToString();
    throw TError(FormatMessage(scli_ambiguoustitle, AnsiToUtf8(names.back()),
                               static_cast<int>(matches.size()), ids));
  }
  return *matches.front();
}

// The path is built from the item upward, each name put in front. The root has no parent, so its
// own name never appears: a record Mail in folder Work gives "/Work/Mail", and the root alone
// gives "/".
std::string ItemPath(TPwdItem& item) {
  std::string path;
  for (TPwdItem* at = &item; at->ParentFolder(); at = at->ParentFolder()) {
    const std::string name = at->IsFolder() ? static_cast<TPwdFolder*>(at)->Name
                                            : static_cast<TPwdPassword*>(at)->TitleText();
    path.insert(0, "/" + AnsiToUtf8(name));
  }
  return path.empty() ? "/" : path;
}

}  // namespace corvane
