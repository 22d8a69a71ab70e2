#pragma once
// The choice offered by "Add..." on the second page of the user/group
// window: the groups a user may join, or the users a group may take in.

#include <vector>

#include "engine/users.h"
#include "platform/guid.h"

namespace corvane {

// The entries of the other kind than the one edited (`forGroup`: users, else
// groups) that `links` does not hold yet, in the list's order.
std::vector<const TPwdBaseUser*> LinkCandidates(const TPwdBaseUsersList& users, bool forGroup,
                                                const std::vector<TGuid>& links);

}  // namespace corvane
