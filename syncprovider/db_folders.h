#pragma once
// The database folders as the program lists them, read here from the
// registry (this library does not link the program's services), so that a
// database received from the desktop is only ever written into one of them.

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The policy folders ("DBFolder1".. of the DBLocations policy key, of the
// current user or else the machine), the person's own ("Folder1".. of
// "Software\Corvane\DBFolders"; also when a policy hides them), and when
// there is neither, the default folder ("DefBasesPath", else "My databases"
// in the documents folder). "%APP%" stands for the
// program's folder (where FindProgram finds it; without it such a folder is
// left out). Each without a trailing "/". Settings kept in an ini file
// beside the program are not seen: their folders are not listed.
std::vector<std::string> DatabaseFolderList();

// True when `path` is a full path that names a file directly inside one of
// `folders`; never for a path with empty, "." or ".." parts.
bool LiesInFolders(std::string_view path, const std::vector<std::string>& folders);

}  // namespace corvane
