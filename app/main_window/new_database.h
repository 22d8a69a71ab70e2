#pragma once
// "New database...": a database made in memory, without a file yet, with
// every registered cipher; the properties editor then gives it its password
// and file name, and on OK it joins the known databases.

#include <memory>
#include <string_view>

namespace corvane {

class TPwdBase;

constexpr std::string_view snewdatabasename = "New database";

// Makes the database and runs the properties editor on it. On OK the
// database is appended to the known databases and returned; nullptr on
// Cancel (it is freed then).
TPwdBase* NewDatabaseCommand();

}  // namespace corvane
