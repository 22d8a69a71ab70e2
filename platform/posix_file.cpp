/*
 * Wraps the system calls the file services share: errors in one "<action>: <path>\r<reason>" form,
 * opening and checking regular files without following links, whole-file locks, following only the
 * user's own links, file information and path splitting. The opening helpers close any descriptor
 * they opened before they throw, so a caller gets either a usable descriptor or a TError.
 */
#include "platform/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/error.h"

namespace corvane::posix {

// The reason is the system's text for `error`, so callers pass errno before any other call can
// change it.
void ThrowSystemError(std::string_view action, const std::string& path, int error) {
  ThrowFileError(action, path, std::strerror(error));
}

void ThrowFileError(std::string_view action, const std::string& path, std::string_view reason) {
  std::string message(action);
  message += ": ";
  message += path;
  message += '\r';
  message += reason;
  throw TError(message);
}

// An F_OFD_SETLK lock belongs to the open file, not the process, so two opens of one file in the
// same process also conflict.
bool TryLock(int fd, short type) {
  struct flock lock{};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // the whole file, however long it grows
  while (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    if (errno != EINTR) {
      // A held conflicting lock may show as EACCES or EAGAIN; folding EACCES into EAGAIN gives
      // callers the one errno the header promises.
      if (errno == EACCES) errno = EAGAIN;
      return false;
    }
  }
  return true;
}

bool IsLockConflict(int error) { return error == EAGAIN || error == EACCES; }

bool StillNamedBy(int fd, const std::string& path) {
  struct stat opened{};
  struct stat named{};
  // lstat, not stat, so a link now standing at `path` is compared by its own inode and counts as a
  // different file.
  if (fstat(fd, &opened) != 0 || lstat(path.c_str(), &named) != 0) return false;
  return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

int OpenRegular(std::string_view action, const std::string& path, int flags, mode_t mode) {
  int fd = -1;
  do {
    // O_NONBLOCK keeps an open of a FIFO with no writer from waiting; RequireRegular clears it
    // once the file is known to be regular.
    fd = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int error = errno;
    struct stat st{};
    // O_NOFOLLOW fails with ELOOP on a link, and O_CREAT with O_EXCL fails with EEXIST on one; the
    // lstat sorts out those cases so the clearer kIsLink reason is given.
    if ((error == ELOOP || error == EEXIST) && lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      ThrowFileError(action, path, kIsLink);
    }
    ThrowSystemError(action, path, error);
  }
  try {
    RequireRegular(action, path, fd);
  } catch (...) {
    close(fd);
    throw;
  }
  return fd;
}

void RequireRegular(std::string_view action, const std::string& path, int fd) {
  struct stat st{};
  if (fstat(fd, &st) != 0) ThrowSystemError(action, path, errno);
  if (!S_ISREG(st.st_mode)) ThrowFileError(action, path, kNotRegular);
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) != 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

std::optional<mode_t> ModeAt(std::string_view action, const std::string& path) {
  struct stat st{};
  if (lstat(path.c_str(), &st) == 0) return st.st_mode;
  if (errno == ENOENT) return std::nullopt;
  ThrowSystemError(action, path, errno);
}

void RequireRegularMode(std::string_view action, const std::string& path, mode_t mode) {
  if (S_ISLNK(mode)) ThrowFileError(action, path, kIsLink);
  if (!S_ISREG(mode)) ThrowFileError(action, path, kNotRegular);
}

// Each link is opened itself (O_PATH) and its owner and text read from that
// one descriptor, so it cannot be swapped between check and use.
std::string ResolveOwnLinks(std::string_view action, std::string path) {
  constexpr int kMaxLinks = 40;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    int fd = open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      // A missing name ends the chain and is returned as it stands, so a caller can create it.
      if (errno == ENOENT) return path;
      ThrowSystemError(action, path, errno);
    }
    struct stat st{};
    if (fstat(fd, &st) != 0) {
      int error = errno;
      close(fd);
      ThrowSystemError(action, path, error);
    }
    if (!S_ISLNK(st.st_mode)) {
      close(fd);
      return path;
    }
    // The owner is read from the same descriptor as the link text, so the owner checked is the
    // owner of the text that is followed.
    if (st.st_uid != geteuid()) {
      close(fd);
      ThrowFileError(action, path, kIsLinkOfAnother);
    }
    char link[PATH_MAX];
    ssize_t n = readlinkat(fd, "", link, sizeof link);
    int error = errno;
    close(fd);
    if (n < 0) ThrowSystemError(action, path, error);
    if (n == 0 || static_cast<std::size_t>(n) == sizeof link) ThrowSystemError(action, path, ENAMETOOLONG);
    std::string destination(link, static_cast<std::size_t>(n));
    // A relative target is joined to the link's own folder: the link "/home/u/a" holding "b"
    // continues at "/home/u/b".
    path = destination.front() == '/' ? destination : FolderOf(path) + "/" + destination;
  }
  ThrowSystemError(action, path, ELOOP);
}

void CloseQuietly(int fd) {
  // close may change errno; restoring it keeps the caller's error number for a later
  // ThrowSystemError.
  int saved = errno;
  close(fd);
  errno = saved;
}

std::optional<TFileInfo> StatInfo(int dirFd, const char* path, std::string name) {
  struct statx sx{};
  // With an empty path, AT_EMPTY_PATH makes statx describe dirFd itself.
  int flags = AT_STATX_SYNC_AS_STAT | (*path == '\0' ? AT_EMPTY_PATH : 0);
  if (statx(dirFd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return std::nullopt;

  auto toFileTime = [](const statx_timestamp& t) {
    timespec moment{};
    moment.tv_sec = static_cast<time_t>(t.tv_sec);
    moment.tv_nsec = static_cast<long>(t.tv_nsec);
    return FileTimeFromUnix(moment);
  };
  TFileInfo info;
  info.name = std::move(name);
  info.size = sx.stx_size;
  info.lastWriteTime = toFileTime(sx.stx_mtime);
  // When the file system reports no birth time, the last write time serves as the creation time.
  info.creationTime = (sx.stx_mask & STATX_BTIME) ? toFileTime(sx.stx_btime) : info.lastWriteTime;
  info.attributes = S_ISDIR(sx.stx_mode) ? kAttributeDirectory : kAttributeArchive;
  if ((sx.stx_mode & S_IWUSR) == 0) info.attributes |= kAttributeReadOnly;
  info.objectId = static_cast<std::uint32_t>(sx.stx_ino);
  return info;
}

// For example, "a" gives ".", "/a" gives "/" and "/x/y" gives "/x".
std::string FolderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace corvane::posix
