// SPDX-License-Identifier: MIT
#include "output.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <atomic>
#include <iterator>

#include <unistd.h>
#ifndef __wasi__
#include <csignal>
#endif
#ifdef __linux__
#include <dirent.h>
#include <sys/file.h>
#endif
#endif

namespace {

#ifndef _WIN32
// Copies text into a path buffer; false (ENAMETOOLONG) when it does not fit.
bool copy_path(std::string_view text, char *out) {
  if (text.size() >= OUTPUT_PATH_MAX) {
    errno = ENAMETOOLONG;
    return false;
  }
  text.copy(out, text.size());
  out[text.size()] = '\0';
  return true;
}
#endif

// The length of a path's directory part, up to and with its last separator.
std::size_t directory_length(std::string_view path) {
#ifdef _WIN32
  const std::size_t last = path.find_last_of("/\\:");
#else
  const std::size_t last = path.rfind('/');
#endif
  return last == std::string_view::npos ? 0 : last + 1;
}

// The temporary's name: hidden in the target's directory, ending in suffix.
bool temp_name(const char *target, std::string_view suffix, char *out) {
  const std::string_view dir(target, directory_length(target));
  constexpr std::string_view stem = ".sinetab.";
  if (dir.size() + stem.size() + suffix.size() >= OUTPUT_PATH_MAX) {
    errno = ENAMETOOLONG;
    return false;
  }
  char *end = out + dir.copy(out, dir.size());
  end += stem.copy(end, stem.size());
  end += suffix.copy(end, suffix.size());
  *end = '\0';
  return true;
}

enum class kind { missing, regular, directory, other };

// What FILE is before the table is written.
struct found {
  kind what = kind::missing;
#ifndef _WIN32
  struct stat st {};
#endif
};

#ifdef _WIN32

void remove_temp(output_file &f) {
  if (f.temp[0] != '\0') std::remove(f.temp);
  f.temp[0] = '\0';
}

int errno_of(DWORD error) {
  switch (error) {
  case ERROR_FILE_NOT_FOUND:
  case ERROR_PATH_NOT_FOUND:
  case ERROR_INVALID_NAME:
    return ENOENT;
  case ERROR_ACCESS_DENIED:
  case ERROR_SHARING_VIOLATION:
  case ERROR_LOCK_VIOLATION:
  case ERROR_WRITE_PROTECT:
    return EACCES;
  case ERROR_DISK_FULL:
  case ERROR_HANDLE_DISK_FULL:
    return ENOSPC;
  case ERROR_FILENAME_EXCED_RANGE:
    return ENAMETOOLONG;
  default:
    return EIO;
  }
}

// NUL and the like are no files to the C runtime's stat, so the system is asked.
bool classify(const char *path, found &k) {
  HANDLE h = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return true;
    errno = errno_of(error);
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(h) != FILE_TYPE_DISK)
    k.what = kind::other;
  else if (GetFileInformationByHandle(h, &info) != 0 &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    k.what = kind::directory;
  else
    k.what = kind::regular;
  CloseHandle(h);
  return true;
}

// A new file, created by this call alone; text mode, as standard output is.
// Windows has no unnamed files.
int create_temp(output_file &f, bool /*unnamed*/) {
  char suffix[32];
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::snprintf(suffix, sizeof suffix, "%lu.%d.tmp", GetCurrentProcessId(), attempt);
    if (!temp_name(f.target, suffix, f.temp)) break;
    const int fd = _open(f.temp, _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT, _S_IREAD | _S_IWRITE);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  f.temp[0] = '\0';
  return -1;
}

bool writable(const char *path) {
  return _access(path, 2) == 0;
}

// The file's access rights come with the directory or the file replaced.
bool sync_file(std::FILE *stream, const output_file & /*f*/) {
  return _commit(_fileno(stream)) == 0;
}

// Replacing an existing file keeps its attributes and access rights.
bool replace(const output_file &f) {
  const bool done =
      f.existed
          ? ReplaceFileA(f.target, f.temp, nullptr, 0, nullptr, nullptr) != 0
          : MoveFileExA(f.temp, f.target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!done) errno = errno_of(GetLastError());
  return done;
}

// No links are followed here, but the name is made whole (drive, directory,
// backslashes): ReplaceFile, as Wine has it, fails with a bare name or one
// with forward slashes, and a whole name is the same file to Windows itself.
bool resolve_links(const char *path, char *out) {
  const DWORD n = GetFullPathNameA(path, OUTPUT_PATH_MAX, out, nullptr);
  if (n == 0) {
    errno = errno_of(GetLastError());
    return false;
  }
  if (n >= OUTPUT_PATH_MAX) {
    errno = ENAMETOOLONG;
    return false;
  }
  return true;
}

// Closes the synced stream and renames its file over FILE; on failure the
// temporary is gone.
bool install(output_file &f, std::FILE *stream) {
  const bool done = std::fclose(stream) == 0 && replace(f);
  const int error = errno;
  if (!done) remove_temp(f);
  f.temp[0] = '\0';
  errno = error;
  return done;
}

void keep_mode(output_file & /*f*/, const found & /*k*/, int /*fd*/) {}

// A temporary left by a process ended outright is not told from one in use.
void remove_leftovers(const output_file & /*f*/) {}

std::FILE *stream_of(int fd) {
  return _fdopen(fd, "w");
}

void close_fd(int fd) {
  _close(fd);
}

int open_to_read(const char *path) {
  return _open(path, _O_RDONLY | _O_BINARY);
}

long long size_of(int fd) {
  struct _stat64 st {};
  return _fstat64(fd, &st) == 0 && (st.st_mode & _S_IFREG) != 0 ? st.st_size : -1;
}

bool read_fully(int fd, long long at, char *out, std::size_t n) {
  if (_lseeki64(fd, at, SEEK_SET) != at) return false;
  while (n > 0) {
    const int got = _read(fd, out, static_cast<unsigned>(n));
    if (got <= 0) return false;
    out += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

// The stream writes in text mode and cannot read: its file is read by name.
int open_new_file(const output_file &f, std::FILE * /*stream*/) {
  return open_to_read(f.temp);
}

void close_new_file(int fd, std::FILE * /*stream*/) {
  _close(fd);
}

#else

// The named temporary the handler removes; null when there is none.
std::atomic<const char *> armed{nullptr};
static_assert(std::atomic<const char *>::is_always_lock_free, "read in a signal handler");

#ifdef __wasi__

// WASI has no signals: nothing ends the process between two steps, so there
// is nothing to hold or catch.
struct held_signals {};

held_signals hold_signals() {
  return {};
}

void release_signals(const held_signals & /*old*/) {}

void catch_signals() {}

void uncatch_signals() {}

#else

// Signals that end the process while a named temporary exists remove it
// first; an unnamed file needs no such care, the system takes it back.
constexpr int CAUGHT[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ};
constexpr std::size_t CAUGHT_COUNT = std::size(CAUGHT);

struct sigaction saved_actions[CAUGHT_COUNT];
bool caught[CAUGHT_COUNT];

// Removes the temporary, then dies by the same signal, as a caller expects of
// a process a signal ends: the default action is back, and the signal raised
// again is delivered as the handler returns. Async-signal-safe calls only.
void on_signal(int sig) {
  if (const char *name = armed.load()) unlink(name);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
  raise(sig);
}

sigset_t caught_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : CAUGHT)
    sigaddset(&set, sig);
  return set;
}

// The caught signals wait while a name is made, given or taken, so that the
// handler never sees half a change and no name outlives the process.
using held_signals = sigset_t;

held_signals hold_signals() {
  const sigset_t set = caught_set();
  sigset_t old;
  sigprocmask(SIG_BLOCK, &set, &old);
  return old;
}

void release_signals(const held_signals &old) {
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

// A signal the caller ignores (as nohup does) stays ignored.
void catch_signals() {
  struct sigaction action {};
  action.sa_handler = on_signal;
  action.sa_mask = caught_set();
  for (std::size_t k = 0; k < CAUGHT_COUNT; ++k)
    caught[k] = sigaction(CAUGHT[k], nullptr, &saved_actions[k]) == 0 &&
                saved_actions[k].sa_handler != SIG_IGN &&
                sigaction(CAUGHT[k], &action, nullptr) == 0;
}

void uncatch_signals() {
  for (std::size_t k = 0; k < CAUGHT_COUNT; ++k) {
    if (caught[k]) sigaction(CAUGHT[k], &saved_actions[k], nullptr);
    caught[k] = false;
  }
}

#endif

// Removes the named temporary, if any, and lets the signals be.
void remove_temp(output_file &f) {
  const held_signals old = hold_signals();
  if (f.temp[0] != '\0') unlink(f.temp);
  f.temp[0] = '\0';
  armed.store(nullptr);
  uncatch_signals();
  release_signals(old);
}

bool classify(const char *path, found &k) {
  if (stat(path, &k.st) != 0) return errno == ENOENT;
  k.what = S_ISREG(k.st.st_mode) ? kind::regular
           : S_ISDIR(k.st.st_mode) ? kind::directory
                                   : kind::other;
  return true;
}

// FILE itself when it is no symbolic link, else what its links lead to, even
// a name that does not exist yet, where a redirection would create the file.
// As for a redirection, at most MAX_LINKS links are followed.
bool resolve_links(const char *path, char *out) {
  if (!copy_path(path, out)) return false;
  constexpr int MAX_LINKS = 40;
  for (int links = 0;; ++links) {
    struct stat st {};
    if (lstat(out, &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    if (links == MAX_LINKS) {
      errno = ELOOP;
      return false;
    }
    char link[OUTPUT_PATH_MAX];
    const ssize_t n = readlink(out, link, sizeof link);
    if (n < 0) return false;
    const std::string_view to(link, static_cast<std::size_t>(n));
    // A relative link is read from the link's own directory.
    const std::size_t dir = to.starts_with('/') ? 0 : directory_length(out);
    if (dir + to.size() >= OUTPUT_PATH_MAX) {
      errno = ENAMETOOLONG;
      return false;
    }
    out[dir + to.copy(out + dir, to.size())] = '\0';
  }
}

#ifdef __wasi__

// wasi-libc has no mkstemp: the X's become a number, tried until a name is
// free (no process of WASI has an identifier to start from).
int mkstemp(char *name) {
  const std::size_t length = std::strlen(name);
  constexpr std::size_t DIGITS = 6;
  for (unsigned attempt = 0; attempt < 1000; ++attempt) {
    unsigned n = attempt;
    for (std::size_t k = 0; k < DIGITS; ++k, n /= 10)
      name[length - 1 - k] = static_cast<char>('0' + n % 10);
    const int fd = open(name, O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

#endif

#ifdef __linux__

// A process locks its new file before the file has a name and keeps the lock
// until the name is gone (FILE's now, or removed), so that a file of such a
// name that nobody holds a lock on belongs to a process that is gone: one
// killed outright between naming its table and replacing FILE (or, without
// unnamed files, while it wrote). The lock is the system's, which knows
// nothing of process numbers, so a number reused, or one of another
// namespace, misleads nobody.
bool lock(int fd) {
  return flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// Whether the open file still has name in dir: the name may have been
// removed, and even given again, since the file was opened.
bool still_named(int dir, const char *name, int fd) {
  struct stat held {};
  struct stat named {};
  return fstat(fd, &held) == 0 && held.st_nlink > 0 &&
         fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
         named.st_ino == held.st_ino;
}

// Locks a named temporary just made; false when a process clearing the
// directory (below) took it in the moment before, and has removed or will
// remove its name. A file system without locks loses nothing to this.
bool claim(int fd, const char *name) {
  if (!lock(fd)) return errno != EWOULDBLOCK;
  return still_named(AT_FDCWD, name, fd);
}

bool all_digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The names new files get: ".sinetab." and mkstemp's six letters and
// digits, or a process's number, '.' and the attempt's.
bool is_temp_name(std::string_view name) {
  constexpr std::string_view stem = ".sinetab.";
  if (!name.starts_with(stem)) return false;
  name.remove_prefix(stem.size());
  const auto alphanumeric = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  };
  if (name.size() == 6 && std::all_of(name.begin(), name.end(), alphanumeric)) return true;
  const std::size_t dot = name.find('.');
  return dot != std::string_view::npos && all_digits({name.data(), dot}) &&
         all_digits({name.data() + dot + 1, name.size() - dot - 1});
}

// Removes a regular file of that name that nobody holds a lock on.
void remove_if_left(int dir, const char *name) {
  const int fd = openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && lock(fd) && still_named(dir, name, fd))
    unlinkat(dir, name, 0);
  close(fd);
}

// Removes what processes that are gone left in FILE's directory. The names
// are read into a buffer of its own, as the system gives them: no allocation.
void remove_leftovers(const output_file &f) {
  const int error = errno;
  char path[OUTPUT_PATH_MAX];
  const int dir =
      copy_path(output_directory(f), path) ? open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  if (dir >= 0) {
    alignas(dirent64) char names[8192];
    for (ssize_t n; (n = getdents64(dir, names, sizeof names)) > 0;)
      for (ssize_t at = 0; at < n;) {
        dirent64 entry{};
        std::memcpy(&entry, names + at, std::min(sizeof entry, static_cast<std::size_t>(n - at)));
        if (is_temp_name(entry.d_name)) remove_if_left(dir, entry.d_name);
        at += entry.d_reclen;
      }
    close(dir);
  }
  errno = error;
}

#else

// Without the system's locks nothing tells a file left from one in use.
bool claim(int /*fd*/, const char * /*name*/) {
  return true;
}

void remove_leftovers(const output_file & /*f*/) {}

#endif

// A hidden temporary beside FILE, removed by the caught signals, and locked.
int create_named(output_file &f) {
  const held_signals old = hold_signals();
  catch_signals();
  int fd = -1;
  for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
    if (!temp_name(f.target, "XXXXXX", f.temp)) break;
    fd = mkstemp(f.temp);
    if (fd < 0) break;
    if (!claim(fd, f.temp)) {
      close(fd);
      fd = -1;
      errno = EEXIST;
    }
  }
  const int error = errno;
  if (fd >= 0) {
    armed.store(f.temp);
  } else {
    f.temp[0] = '\0';
    uncatch_signals();
  }
  release_signals(old);
  errno = error;
  return fd;
}

#ifdef O_TMPFILE

// The name under which the process reaches an open file: the commit links
// the unnamed file into FILE's directory through it.
struct fd_path {
  char text[32];
};

fd_path path_of(int fd) {
  fd_path p{};
  std::snprintf(p.text, sizeof p.text, "/proc/self/fd/%d", fd);
  return p;
}

// A file with no name in FILE's directory, or -1 with errno set.
int create_unnamed(output_file &f) {
  char dir[OUTPUT_PATH_MAX];
  if (!copy_path(output_directory(f), dir)) return -1;
  const int fd = open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
#ifdef __linux__
  // Nobody else can reach it yet: the lock is had.
  lock(fd);
#endif
  // Without /proc it could not be named; a named temporary does instead.
  if (access(path_of(fd).text, F_OK) != 0) {
    close(fd);
    errno = EOPNOTSUPP;
    return -1;
  }
  f.unnamed = true;
  return fd;
}

// The file system has no unnamed files (an old kernel reads the flag as a
// directory's, hence EISDIR).
bool unnamed_refused(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

bool link_to(int fd, const char *name) {
  return linkat(AT_FDCWD, path_of(fd).text, AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0;
}

// A fresh hidden name beside FILE for the unnamed file; none is left on failure.
bool link_hidden(output_file &f, int fd) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%ld.%u", static_cast<long>(getpid()), attempt);
    if (!temp_name(f.target, suffix, f.temp)) break;
    if (link_to(fd, f.temp)) return true;
    if (errno != EEXIST) break;
  }
  f.temp[0] = '\0';
  return false;
}

// Gives the unnamed file FILE's name. A new FILE is linked in place in one
// step; a link cannot replace a name, so an existing FILE is replaced by a
// rename from a fresh hidden name, which goes again if the rename fails. The
// caught signals wait meanwhile: only SIGKILL between the two could leave
// that name.
bool give_name(output_file &f, int fd) {
  const held_signals old = hold_signals();
  bool done = !f.existed && link_to(fd, f.target);
  if (!done && (f.existed || errno == EEXIST) && link_hidden(f, fd)) {
    done = std::rename(f.temp, f.target) == 0;
    const int error = errno;
    if (!done) unlink(f.temp);
    f.temp[0] = '\0';
    errno = error;
  }
  const int error = errno;
  release_signals(old);
  errno = error;
  return done;
}

#endif

int create_temp(output_file &f, [[maybe_unused]] bool unnamed) {
#ifdef O_TMPFILE
  if (unnamed) {
    const int fd = create_unnamed(f);
    if (fd >= 0 || !unnamed_refused(errno)) return fd;
  }
#endif
  return create_named(f);
}

// The bits a redirection would leave, set at the commit: those of the file
// replaced, or for a new one 0666 less the umask. An owner other than this
// user is kept where the system lets it be.
#ifdef __wasi__
// WASI has no umask, no owners and no permission bits: the file is as made.
void keep_mode(output_file & /*f*/, const found & /*k*/, int /*fd*/) {}
#else
void keep_mode(output_file &f, const found &k, int fd) {
  if (!f.existed) {
    const mode_t mask = umask(0);
    umask(mask);
    f.mode = 0666 & ~mask;
    return;
  }
  f.mode = k.st.st_mode & 07777;
  if (k.st.st_uid != geteuid() || k.st.st_gid != getegid()) {
    [[maybe_unused]] const int kept = fchown(fd, k.st.st_uid, k.st.st_gid);
  }
}
#endif

std::FILE *stream_of(int fd) {
  return fdopen(fd, "w");
}

void close_fd(int fd) {
  close(fd);
}

bool writable(const char *path) {
  return faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
}

int open_to_read(const char *path) {
  return open(path, O_RDONLY | O_CLOEXEC);
}

long long size_of(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<long long>(st.st_size) : -1;
}

bool read_fully(int fd, long long at, char *out, std::size_t n) {
  while (n > 0) {
    const ssize_t got = pread(fd, out, n, static_cast<off_t>(at));
    if (got <= 0) return false;
    out += got;
    at += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

// The new file is read through the stream's own descriptor, which was opened
// for reading too.
int open_new_file(const output_file & /*f*/, std::FILE *stream) {
  return fileno(stream);
}

void close_new_file(int /*fd*/, std::FILE * /*stream*/) {}

// The mode is set last: writing clears the set-user-ID and set-group-ID bits.
bool sync_file(std::FILE *stream, const output_file &f) {
  const int fd = fileno(stream);
#ifdef __wasi__
  static_cast<void>(f);
  return fsync(fd) == 0;
#else
  return fsync(fd) == 0 && fchmod(fd, f.mode) == 0;
#endif
}

// The named temporary becomes FILE; it is gone either way, and with it the
// handlers.
bool rename_named(output_file &f) {
  const held_signals old = hold_signals();
  const bool done = std::rename(f.temp, f.target) == 0;
  const int error = errno;
  if (done) f.temp[0] = '\0'; // FILE's name now: nothing to remove
  remove_temp(f);
  release_signals(old);
  errno = error;
  return done;
}

// Gives the synced stream's file FILE's name, then closes it: synced
// already, closing cannot lose the table now, and until its name is gone the
// open file holds the lock that says its process lives. On failure the new
// file is gone.
bool install(output_file &f, std::FILE *stream) {
#ifdef O_TMPFILE
  const bool named = f.unnamed ? give_name(f, fileno(stream)) : rename_named(f);
#else
  const bool named = rename_named(f);
#endif
  const int error = errno;
  std::fclose(stream);
  errno = error;
  return named;
}

#endif

// Whether two regular files hold the same bytes: their sizes first, then
// block by block up to the first difference, so that no more of either is
// read than the smaller holds. A read that fails counts as a difference.
bool same_bytes(int a, int b) {
  const long long size = size_of(a);
  if (size < 0 || size != size_of(b)) return false;
  constexpr std::size_t BLOCK = 8192;
  char mine[BLOCK], theirs[BLOCK];
  for (long long at = 0; at < size;) {
    const auto n = static_cast<std::size_t>(std::min<long long>(BLOCK, size - at));
    if (!read_fully(a, at, mine, n) || !read_fully(b, at, theirs, n) ||
        std::memcmp(mine, theirs, n) != 0)
      return false;
    at += static_cast<long long>(n);
  }
  return true;
}

// Whether FILE holds exactly what the flushed stream wrote: then it need not
// be replaced, and a build that depends on it sees no change.
bool holds_new_bytes(const output_file &f, std::FILE *stream) {
  const int old = open_to_read(f.target);
  if (old < 0) return false;
  const int written = open_new_file(f, stream);
  const bool same = written >= 0 && same_bytes(written, old);
  if (written >= 0) close_new_file(written, stream);
  close_fd(old);
  return same;
}

} // namespace

std::string_view output_directory(const output_file &f) {
  const std::string_view target(f.target);
  std::size_t n = directory_length(target);
  if (n == 0) return ".";
  // The separator goes, but not the root's, nor one after a drive.
  const char last = target[n - 1];
  if (n > 1 && (last == '/' || last == '\\') && target[n - 2] != ':') --n;
  return {target.data(), n};
}

bool open_output(const char *path, output_file &f, bool unnamed) {
  // As output_file{} leaves it, without making and copying 8 KiB of names:
  // each is read up to its end alone, and target not at all for standard
  // output.
  f.stream = nullptr;
  f.temp[0] = '\0';
  f.unnamed = f.existed = f.directory_refused = f.unchanged = false;
  f.mode = 0;
  if (path == nullptr || std::strcmp(path, "-") == 0) {
    f.stream = stdout;
    return true;
  }
  f.target[0] = '\0';
  if (*path == '\0') {
    errno = ENOENT;
    return false;
  }
  found k;
  if (!resolve_links(path, f.target) || !classify(f.target, k)) return false;
  if (k.what == kind::directory) {
    errno = EISDIR;
    return false;
  }
  if (k.what == kind::other) {
    f.stream = std::fopen(f.target, "w");
    return f.stream != nullptr;
  }
  f.existed = k.what == kind::regular;
  // A file that a redirection could not write is not replaced either.
  if (f.existed && !writable(f.target)) return false;
  remove_leftovers(f);
  const int fd = create_temp(f, unnamed);
  if (fd < 0) {
    // A redirection would write FILE in place; this is why it is not.
    f.directory_refused = f.existed;
    return false;
  }
  keep_mode(f, k, fd);
  f.stream = stream_of(fd);
  if (f.stream == nullptr) {
    const int error = errno;
    close_fd(fd);
    remove_temp(f);
    errno = error;
    return false;
  }
  return true;
}

bool commit_output(output_file &f) {
  if (f.stream == stdout) return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  std::FILE *stream = f.stream;
  f.stream = nullptr;
  if (!f.unnamed && f.temp[0] == '\0') return std::fclose(stream) == 0;
  const bool flushed = std::fflush(stream) == 0;
  if (flushed && f.existed && holds_new_bytes(f, stream)) {
    f.unchanged = true;
    std::fclose(stream);
    remove_temp(f);
    return true;
  }
  if (!flushed || !sync_file(stream, f)) {
    const int error = errno;
    std::fclose(stream);
    remove_temp(f);
    errno = error;
    return false;
  }
  return install(f, stream);
}

void abandon_output(output_file &f) {
  const int error = errno;
  if (f.stream != nullptr && f.stream != stdout) std::fclose(f.stream);
  f.stream = nullptr;
  remove_temp(f);
  errno = error;
}

void binary_mode(std::FILE *stream) {
#ifdef _WIN32
  _setmode(_fileno(stream), _O_BINARY);
#else
  static_cast<void>(stream);
#endif
}
