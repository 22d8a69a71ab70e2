#pragma once
// What the tree of databases and folders shows: the known databases sorted by
// caption at the root, below an open database the folders its user may see,
// sorted by name at every level, and the "Expired records" node. The window
// builds its nodes from these and keeps only identifiers between builds.

#include <cstddef>
#include <vector>

#include "engine/base.h"

namespace corvane {

// The known databases in the order of the tree: their indexes into
// KnownDatabases(), sorted by name ignoring case (then by case, then by
// caption, so that databases of the same name keep their folder order).
std::vector<std::size_t> TreeDatabaseOrder();

// The child folders of `folder` that the tree shows, sorted by name ignoring
// case: every one for a user holding "A" on the database, otherwise those the
// user may see.
std::vector<TPwdFolder*> TreeChildFolders(const TPwdFolder& folder);

// The records of the folder that the record list shows, in the folder's
// order: those the user may see (every one for an administrator).
std::vector<TPwdPassword*> FolderRecords(const TPwdFolder& folder);

}  // namespace corvane
