/*
 * Lists the users and groups of the C library's account database and looks up the running user.
 * Enumeration holds one mutex across the set, get and end calls, because the database keeps a
 * single cursor per process. Entries are copied into TSystemAccount values inside the lock, then
 * sorted and reduced to one per name outside it.
 */
#include "platform/system_accounts.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

namespace corvane {

namespace {

// The enumeration functions keep one cursor per process.
std::mutex enumerationLock;

// Keeps the comment up to its first comma, so "Full Name,Room 4" gives "Full Name". A comment
// without a comma is kept whole, and a null comment gives "".
std::string FullName(const char* comment) {
  if (!comment) return {};
  std::string text(comment);
  return text.substr(0, text.find(','));
}

TSystemAccount UserAccount(const passwd& entry) {
  return {entry.pw_name ? entry.pw_name : "", std::to_string(entry.pw_uid), FullName(entry.pw_gecos), false};
}

// The stable sort keeps equal names in listing order, so unique keeps the entry from the first
// source that listed each name.
void SortUnique(std::vector<TSystemAccount>& accounts) {
  std::stable_sort(accounts.begin(), accounts.end(),
                   [](const TSystemAccount& a, const TSystemAccount& b) { return a.name < b.name; });
  accounts.erase(std::unique(accounts.begin(), accounts.end(),
                             [](const TSystemAccount& a, const TSystemAccount& b) { return a.name == b.name; }),
                 accounts.end());
}

}  // namespace

std::vector<TSystemAccount> SystemUsers() {
  std::vector<TSystemAccount> users;
  {
    const std::lock_guard lock(enumerationLock);
    setpwent();
    while (const passwd* entry = getpwent())
      if (entry->pw_name && *entry->pw_name) users.push_back(UserAccount(*entry));
    endpwent();
  }
  SortUnique(users);
  return users;
}

std::vector<TSystemAccount> SystemGroups() {
  std::vector<TSystemAccount> groups;
  {
    const std::lock_guard lock(enumerationLock);
    setgrent();
    while (const group* entry = getgrent())
      if (entry->gr_name && *entry->gr_name) groups.push_back({entry->gr_name, std::to_string(entry->gr_gid), {}, true});
    endgrent();
  }
  SortUnique(groups);
  return groups;
}

TSystemAccount CurrentSystemUser() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // When sysconf reports no size (-1), a 16384-byte buffer is used instead.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
    return {{}, std::to_string(getuid()), {}, false};
  return UserAccount(entry);
}

}  // namespace corvane
