#pragma once
// The texts of the main window: its information panel, its virtual tree node
// and its record list. Filled with FormatMessage (engine/messages.h).

#include <string_view>

namespace corvane {

constexpr std::string_view smainwindow_caption = "Corvane";
constexpr std::string_view sexpiredrecordsnode = "Expired records";
constexpr std::string_view ssearchresultsnode = "Search results";
constexpr std::string_view snodatabasesinfolder = "There are no databases in selected folder.";
constexpr std::string_view sinfo_opendatabase = "Open database";
constexpr std::string_view sinfo_createdatabase = "Create database";
constexpr std::string_view sinfo_backupdatabase = "Backup database";
constexpr std::string_view sinfo_restoredatabase = "Restore database from backup";
constexpr std::string_view sunknownuser = "<unknown>";
constexpr std::string_view sdatabasefilenotfound = "The database file '%s' does not exist.";

}  // namespace corvane
