/*
 * Builds a database in memory, lets the properties editor accept or cancel it, and registers it on
 * acceptance.
 */
#include "app/main_window/new_database.h"

#include "app/locations/known_databases.h"
#include "app/session/properties.h"
#include "engine/base.h"
#include "engine/cipher_registry.h"

namespace corvane {

TPwdBase* NewDatabaseCommand() {
  auto base = std::make_unique<TPwdBase>();
  {
    TPwdBase::TLoadingScope loading(*base);
    base->Name = std::string(snewdatabasename);
  }
  base->Algorithms = AllAlgorithms();
  if (!EditDatabaseProperties(*base, /*fromLogging=*/false)) return nullptr;
  // The raw pointer is taken before the move, since `base` is empty afterwards and the list entry
  // owns the database from then on.
  TPwdBase* added = base.get();
  KnownDatabases().push_back({std::move(base), TScanMark::Changed});
  return added;
}

}  // namespace corvane
