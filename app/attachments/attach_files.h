#pragma once
// Attaching files to a record, and writing attached files into a folder, as
// runs over several files with their progress and the overwrite question.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/attachments/overwrite_question.h"

namespace corvane {

class TPwdFileAttach;
class TPwdFilesList;

inline constexpr std::string_view saddingfiles = "Adding files";
inline constexpr std::string_view sextractingfiles = "Extracting files";

// What became of one file of a run.
struct TFileOutcome {
  std::string name;  // UTF-8: the attachment's name, or the path written
  bool done = false;  // false: kept as it was, by the overwrite question
};

// Attaches the files at `paths` (UTF-8) to `files`, in order, each under its
// name without folder. A name the list already holds (without regard to
// case) is put to the overwrite question; Yes replaces that attachment's
// data. Every file is looked at before anything changes: a missing one fails
// with the file system's error, one of 2 GiB or more with "File '%s' is too
// big.", a name the code page cannot hold with the conversion's error. The
// progress display "Adding files" runs over the total size in KiB. A file
// that fails to load is taken out again and the error goes on; files done
// before it stay. Needs "L" on the record.
std::vector<TFileOutcome> AttachFiles(TPwdFilesList& files, const std::vector<std::string>& paths,
                                      TOverwrite overwrite);

// Writes `attachments` into `folder` (UTF-8; a trailing "/" is ignored), each
// under its stored name made safe (never outside the folder), with its
// last-write time and read-only attribute. A file that exists is put to the
// overwrite question. The progress display "Extracting files" runs over the
// total size in KiB. Needs "S" on the records. The names are the paths.
std::vector<TFileOutcome> ExtractFiles(const std::vector<TPwdFileAttach*>& attachments, std::string_view folder,
                                       TOverwrite overwrite);

// One file for ExtractIntoFolder: its stored name (UTF-8), its size,
// and how its data are written to a path, moving the progress by the bytes
// written.
struct TFileToExtract {
  std::string name;
  std::uint64_t size = 0;
  std::function<void(const std::string& path, const std::function<void(std::uint64_t)>& moved)> write;
};

// The same run over files whose data come from elsewhere (the record
// editor's list): safe names inside `folder`, the overwrite question, the
// progress "Extracting files".
std::vector<TFileOutcome> ExtractIntoFolder(const std::vector<TFileToExtract>& files, std::string_view folder,
                                            TOverwrite overwrite);

}  // namespace corvane
