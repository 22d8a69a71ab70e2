#pragma once
// System-call plumbing shared by the file services (file, file_system,
// atomic_writer, folders). Not for use outside platform/.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/file_info.h"

namespace corvane::posix {

// Throws TError "<action>: <path>\r<system text of error>".
[[noreturn]] void ThrowSystemError(std::string_view action, const std::string& path, int error);
// Throws TError "<action>: <path>\r<reason>".
[[noreturn]] void ThrowFileError(std::string_view action, const std::string& path, std::string_view reason);

// The reason given when another open file holds the writer lock.
inline constexpr std::string_view kInUseByWriter = "The file is in use by another writer.";
// The reasons given for a name that must be a regular file and is not.
inline constexpr std::string_view kIsLink = "The name is a symbolic link, which is not followed here.";
inline constexpr std::string_view kIsLinkOfAnother =
    "The name is a symbolic link that belongs to another user, which is not followed.";
inline constexpr std::string_view kNotRegular = "The name is not a regular file (a folder, device or pipe).";

// Opens the regular file `path` with `flags` (O_NOFOLLOW and O_NONBLOCK are
// added, so a link is never followed and a pipe or device never waits), and
// checks what was opened. Throws "<action>: <path>\r<reason>" for a link
// (kIsLink), a file that is not regular (kNotRegular) or a system error. The
// descriptor returned is in blocking mode.
int OpenRegular(std::string_view action, const std::string& path, int flags, mode_t mode = 0600);

// The same check for a file opened already (links followed for reading):
// throws kNotRegular unless `fd` is a regular file, and clears O_NONBLOCK.
void RequireRegular(std::string_view action, const std::string& path, int fd);

// What lies at `path` without following a link: nullopt when nothing does,
// else its st_mode. Throws "<action>: <path>\r<system text>" when it cannot
// be told (a folder that cannot be searched).
std::optional<mode_t> ModeAt(std::string_view action, const std::string& path);
// Throws kIsLink or kNotRegular for a mode that is not a regular file's.
void RequireRegularMode(std::string_view action, const std::string& path, mode_t mode);

// Follows a chain of symbolic links at `path` to the name it ends at, which
// need not exist yet. Only links that belong to the user running the program
// are followed: a link someone else planted (in a shared or sticky folder) is
// refused with "<action>: <path>\r" kIsLinkOfAnother.
std::string ResolveOwnLinks(std::string_view action, std::string path);

// Takes a whole-file open-file-description lock (F_RDLCK or F_WRLCK) without
// waiting. False with errno EAGAIN when another open file holds a conflicting
// lock (in this process or any other), false with errno set on other failures.
bool TryLock(int fd, short type);
bool IsLockConflict(int error);

// True when `path` still names the file open as `fd` (it was not deleted or
// replaced between opening and locking); a link at `path` is not followed.
bool StillNamedBy(int fd, const std::string& path);

// Closes fd, keeping errno of the caller.
void CloseQuietly(int fd);

// Information on the file `path` relative to dirFd (AT_FDCWD, or a folder), or
// on dirFd itself when path is empty. Symbolic links are followed. nullopt with
// errno set when it cannot be read.
std::optional<TFileInfo> StatInfo(int dirFd, const char* path, std::string name);

// The folder part of a path ("." for a bare name) and the name part.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

}  // namespace corvane::posix
