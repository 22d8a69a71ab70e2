/*
 * Orders what the tree and the record list show: databases by name, folders by name, records in
 * folder order. Items the current user may not see are left out, unless the user holds "A" on the
 * database.
 */
#include "app/main_window/database_tree.h"

#include <algorithm>
#include <string>

#include "app/locations/known_databases.h"
#include "engine/password.h"
#include "platform/locale.h"

namespace corvane {

namespace {

// <0, 0, >0: the order of two names in the tree.
int CompareNames(const std::string& a, const std::string& b) {
  // Case only breaks ties, so "abc" and "ABC" keep a fixed order instead of comparing equal.
  const int ignoringCase = CompareTextIgnoreCase(a, b);
  return ignoringCase != 0 ? ignoringCase : CompareText(a, b);
}

}  // namespace

std::vector<std::size_t> TreeDatabaseOrder() {
  const std::vector<TKnownDatabase>& known = KnownDatabases();
  const std::vector<std::string> captions = DisplayNames();
  std::vector<std::size_t> order(known.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int byName = CompareNames(known[a].base->Name, known[b].base->Name);
    if (byName != 0) return byName < 0;
    // Databases with equal names fall back to their captions, which differ by folder number. When
    // the caption list is shorter than the known list, the pair counts as equal and stable_sort
    // keeps list order.
    return a < captions.size() && b < captions.size() && captions[a] < captions[b];
  });
  return order;
}

std::vector<TPwdFolder*> TreeChildFolders(const TPwdFolder& folder) {
  std::vector<TPwdFolder*> folders;
  if (!folder.Items) return folders;
  const TPwdBase* base = folder.GetBase();
  const bool administrator = base && base->HasRights(nullptr, "A");
  for (TPwdItem* item : folder.Items->Items()) {
    if (!item->IsFolder()) continue;
    if (administrator || item->HasRights("")) folders.push_back(static_cast<TPwdFolder*>(item));
  }
  std::stable_sort(folders.begin(), folders.end(),
                   [](const TPwdFolder* a, const TPwdFolder* b) { return CompareNames(a->Name, b->Name) < 0; });
  return folders;
}

std::vector<TPwdPassword*> FolderRecords(const TPwdFolder& folder) {
  std::vector<TPwdPassword*> records;
  if (!folder.Items) return records;
  const TPwdBase* base = folder.GetBase();
  const bool administrator = base && base->HasRights(nullptr, "A");
  for (TPwdItem* item : folder.Items->Items())
    if (!item->IsFolder() && (administrator || item->HasRights("")))
      records.push_back(static_cast<TPwdPassword*>(item));
  return records;
}

}  // namespace corvane
