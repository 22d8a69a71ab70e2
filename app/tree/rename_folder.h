#pragma once
// Renaming a folder, as the main window's in-place editing of a folder's
// name and the command line's rename do it, and the names a folder may get.

#include <string>
#include <string_view>

namespace corvane {

class TPwdFolder;

constexpr std::string_view srename_emptyname = "Folder name cannot be empty.";
constexpr std::string_view srename_unreachablename =
    "A folder cannot be named \".\" or \"..\", and its name cannot hold \"/\" or control characters.";
constexpr std::string_view srename_rootfolder =
    "The root folder of a database cannot be renamed; its name is the database's name.";

// Refuses a name (engine text) that a new or renamed folder may not get,
// since no folder path could name it or a terminal would not show it as it
// is: "" (srename_emptyname), ".", "..", a name with "/" or a control
// character (srename_unreachablename). Names stored already stay as they are.
void RequireFolderName(std::string_view name);

// Gives `folder` the name `name` (engine text) through the edit protocol.
// Throws TError, with the folder unchanged: srename_rootfolder for the
// root, the refusals of RequireFolderName, the engine's "Duplicate folder name
// '%s'." when a sister folder has that name, "Access denied." without the
// right to modify the folder. The folder's own name changes nothing.
void RenameFolder(TPwdFolder& folder, const std::string& name);

}  // namespace corvane
