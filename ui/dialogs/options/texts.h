/*
 * Holds the fixed English strings of the options window and the add-folder window as string_view
 * constants, used for titles, tab names, labels, buttons and folder-list text.
 */
#pragma once
// The captions of the options window and the add-folder window. Their
// messages are app/messages.h.

#include <string_view>

namespace corvane {

constexpr std::string_view sopt_caption = "Options";
constexpr std::string_view sopt_general = "General";
constexpr std::string_view sopt_locations = "Locations";
constexpr std::string_view sopt_backup = "Backup";
constexpr std::string_view sopt_minpassword = "Minimal length of the database password:";
constexpr std::string_view sopt_autoclose = "Close databases when inactive:";
// Names the seconds box and is also its unit label beside it; the days string below works the same
// way.
constexpr std::string_view sopt_seconds = "seconds";
constexpr std::string_view sopt_defexptime = "Default expiration time for new records:";
constexpr std::string_view sopt_days = "days";
constexpr std::string_view sopt_showpassword = "Password is visible by default in the edit window";
constexpr std::string_view sopt_expandfolders = "Expand folders tree when database was opened";
constexpr std::string_view sopt_folders = "Folders to be searched for databases:";
constexpr std::string_view sopt_add = "Add...";
constexpr std::string_view sopt_edit = "Edit...";
constexpr std::string_view sopt_remove = "Remove";
constexpr std::string_view sopt_template = "Database file name template:";
// Filled by FormatMessage with the folder path for each policy entry in the folder list.
constexpr std::string_view sopt_policyfolder = "%s (policy)";
constexpr std::string_view sopt_backuponsave = "Make backup copies of databases before saving";
constexpr std::string_view sopt_backupcount = "Number of backup copies:";
constexpr std::string_view sopt_backupfolder = "Auto backup folder:";
// Caption of both browse buttons, whose width is held to four times its own.
constexpr std::string_view sopt_browse = "...";

constexpr std::string_view saddfolder_caption = "Add folder";
constexpr std::string_view seditfolder_caption = "Edit folder";
constexpr std::string_view saddfolder_path = "Folder path:";
constexpr std::string_view saddfolder_choose = "Choose folder:";
// In C++ source each doubled backslash is one, so the window shows two leading backslashes and one
// before the share.
constexpr std::string_view saddfolder_note =
    "NOTE: You can specify location of the network folder using UNC path (\\\\Server\\Share).";

}  // namespace corvane
