// SPDX-License-Identifier: MIT
#include "scratch.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iterator>

#ifdef _WIN32
#include <process.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/mount.h>
#endif

namespace fs = std::filesystem;

// The process id keeps test programs running at once apart, and the atomic counter keeps
// directories within one process apart, across threads too.
scratch_dir::scratch_dir() {
  static std::atomic<int> made{0};
#ifdef _WIN32
  const long id = _getpid();
#else
  const long id = getpid();
#endif
  for (;;) {
    const fs::path p = fs::temp_directory_path() /
                       ("sinetab-test-" + std::to_string(id) + "-" + std::to_string(made++));
    // False means the name already exists, perhaps left by an earlier process with the same id, so
    // the loop tries the next number; any other failure throws, which ends the loop.
    if (fs::create_directory(p)) {
      path = p.generic_string();
      return;
    }
  }
}

scratch_dir::~scratch_dir() {
  std::error_code ignored;
  // Removing entries needs write and search permission on the directory, which a test may have
  // taken away. Errors go to a code because a destructor must not throw.
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path, ignored);
}

std::vector<std::string> names_in(const std::string &dir) {
  std::vector<std::string> names;
  std::transform(fs::directory_iterator(dir), fs::directory_iterator(), std::back_inserter(names),
                 [](const fs::directory_entry &e) { return e.path().filename().string(); });
  std::sort(names.begin(), names.end());
  return names;
}

file_identity identity_of(const std::string &path) {
  std::error_code ignored;
  // For a file that cannot be read the time is the clock's minimum and the inode stays 0, so two
  // missing files compare equal.
  file_identity id{fs::last_write_time(path, ignored).time_since_epoch().count()};
#ifndef _WIN32
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) id.inode = st.st_ino;
#endif
  return id;
}

void make_old(const std::string &path) {
  std::error_code ignored;
  fs::last_write_time(path, fs::last_write_time(path, ignored) - std::chrono::hours(24 * 365 * 20),
                      ignored);
}

#ifdef __linux__

bool mount_small_fs(const std::string &dir, long bytes) {
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  return mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

bool remount_read_only(const std::string &dir) {
  return mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

void unmount(const std::string &dir) {
  // Detaches at once even while files there are still open, so the directory beneath can then be
  // removed.
  umount2(dir.c_str(), MNT_DETACH);
}

bool bind_mount(const std::string &from, const std::string &onto) {
  return mount(from.c_str(), onto.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

#else

bool mount_small_fs(const std::string & /*dir*/, long /*bytes*/) {
  return false;
}

bool remount_read_only(const std::string & /*dir*/) {
  return false;
}

void unmount(const std::string & /*dir*/) {}

bool bind_mount(const std::string & /*from*/, const std::string & /*onto*/) {
  return false;
}

#endif

#ifdef O_TMPFILE

bool unnamed_files_work(const std::string &dir) {
  const int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (fd < 0) return false;
  // Without /proc the open may succeed, yet the file could not be given a name through its
  // descriptor.
  const bool named = access(("/proc/self/fd/" + std::to_string(fd)).c_str(), F_OK) == 0;
  close(fd);
  return named;
}

#else

bool unnamed_files_work(const std::string & /*dir*/) {
  return false;
}

#endif

#ifndef _WIN32

user_ids nobody() {
  // Debian's nobody, where the user database does not say.
  user_ids ids{65534, 65534};
  // getpwnam returns static storage, so the ids are copied out; run_sinetab calls this before
  // fork.
  if (const passwd *p = getpwnam("nobody")) ids = {p->pw_uid, p->pw_gid};
  return ids;
}

bool give_to(const user_ids &user, const std::string &path) {
  return chown(path.c_str(), user.uid, user.gid) == 0;
}

bool become(const user_ids &user) {
  // The order matters: once setuid gives up root, the groups could no longer be changed. On false
  // some steps may already have taken effect, so the caller should exit.
  return setgroups(0, nullptr) == 0 && setgid(user.gid) == 0 && setuid(user.uid) == 0;
}

#endif
