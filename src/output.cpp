#include "output.hpp"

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
#include <unistd.h>
#endif

namespace {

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

void remove_temp(output_file &f) {
  if (f.temp[0] != '\0') std::remove(f.temp);
  f.temp[0] = '\0';
}

#ifdef _WIN32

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
int create_temp(output_file &f) {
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
bool sync_file(const output_file &f) {
  return _commit(_fileno(f.stream)) == 0;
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

bool resolve_links(const char *path, char *out) {
  return copy_path(path, out);
}

void keep_mode(output_file & /*f*/, const found & /*k*/, int /*fd*/) {}

std::FILE *stream_of(int fd) {
  return _fdopen(fd, "w");
}

void close_fd(int fd) {
  _close(fd);
}

#else

bool classify(const char *path, found &k) {
  if (stat(path, &k.st) != 0) return errno == ENOENT;
  k.what = S_ISREG(k.st.st_mode) ? kind::regular
           : S_ISDIR(k.st.st_mode) ? kind::directory
                                   : kind::other;
  return true;
}

// FILE itself when it is no symbolic link, else what its links lead to, even
// a name that does not exist yet, where a redirection would create the file.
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

int create_temp(output_file &f) {
  if (!temp_name(f.target, "XXXXXX", f.temp)) return -1;
  const int fd = mkstemp(f.temp);
  if (fd < 0) f.temp[0] = '\0';
  return fd;
}

// The bits a redirection would leave, set at the commit: those of the file
// replaced, or for a new one 0666 less the umask. An owner other than this
// user is kept where the system lets it be.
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

std::FILE *stream_of(int fd) {
  return fdopen(fd, "w");
}

void close_fd(int fd) {
  close(fd);
}

bool writable(const char *path) {
  return faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
}

// The mode is set last: writing clears the set-user-ID and set-group-ID bits.
bool sync_file(const output_file &f) {
  const int fd = fileno(f.stream);
  return fsync(fd) == 0 && fchmod(fd, f.mode) == 0;
}

bool replace(const output_file &f) {
  return std::rename(f.temp, f.target) == 0;
}

#endif

} // namespace

bool open_output(const char *path, output_file &f) {
  f = output_file{};
  if (path == nullptr || std::strcmp(path, "-") == 0) {
    f.stream = stdout;
    return true;
  }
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
  const int fd = create_temp(f);
  if (fd < 0) return false;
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
  if (f.temp[0] == '\0') {
    f.stream = nullptr;
    return std::fclose(stream) == 0;
  }
  bool done = std::fflush(stream) == 0 && sync_file(f);
  f.stream = nullptr;
  int error = errno;
  if (std::fclose(stream) != 0 && done) {
    done = false;
    error = errno;
  }
  if (done && !replace(f)) {
    done = false;
    error = errno;
  }
  if (!done) {
    remove_temp(f);
    errno = error;
    return false;
  }
  f.temp[0] = '\0';
  return true;
}

void abandon_output(output_file &f) {
  const int error = errno;
  if (f.stream != nullptr && f.stream != stdout) std::fclose(f.stream);
  f.stream = nullptr;
  remove_temp(f);
  errno = error;
}
