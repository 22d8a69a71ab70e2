/*
 * Filters a users list down to the entries an edited user or group may still link to, in the
 * list's order.
 */
#include "app/users/user_links.h"

#include <algorithm>

#include "app/users/user_edit.h"

namespace corvane {

std::vector<const TPwdBaseUser*> LinkCandidates(const TPwdBaseUsersList& users, bool forGroup,
                                                const std::vector<TGuid>& links) {
  std::vector<const TPwdBaseUser*> candidates;
  for (const TPwdBaseUser* entry : users) {
    // An entry of the same kind as the one edited is skipped, leaving users for a group and groups
    // for a user.
    if (IsGroup(*entry) == forGroup) continue;
    if (std::find(links.begin(), links.end(), entry->Guid()) != links.end()) continue;
    candidates.push_back(entry);
  }
  return candidates;
}

}  // namespace corvane
