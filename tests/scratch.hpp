// SPDX-License-Identifier: MIT
// Scratch directories, and small file systems mounted on them, for the tests
// that write files.
#pragma once

#include <string>
#include <vector>

// A new empty directory, removed with all it holds when this goes.
struct scratch_dir {
  std::string path;
  scratch_dir();
  ~scratch_dir();
  scratch_dir(const scratch_dir &) = delete;
  scratch_dir &operator=(const scratch_dir &) = delete;
  std::string operator/(const std::string &name) const { return path + "/" + name; }
};

// The names in a directory, sorted; hidden ones included.
std::vector<std::string> names_in(const std::string &dir);

// A file's bytes, as they are on the disk; empty when it cannot be read.
std::string read_file(const std::string &path);
void write_file(const std::string &path, const std::string &text);

// What tells a build tool that a file changed: its modification time and,
// where there are inodes, which file it is.
struct file_identity {
  long long modified; // in the file system clock's ticks
  unsigned long long inode = 0;
  bool operator==(const file_identity &) const = default;
};
file_identity identity_of(const std::string &path);
// Puts the file's modification time far in the past, where any write shows.
void make_old(const std::string &path);

// Mounts a tmpfs of the given size in bytes on dir. False where this process
// may not mount (not root, or not allowed, or not Linux).
bool mount_small_fs(const std::string &dir, long bytes);
// Makes a mounted tmpfs read-only, keeping what it holds.
bool remount_read_only(const std::string &dir);
void unmount(const std::string &dir);
// Mounts the file from on the file onto (Linux, root).
bool bind_mount(const std::string &from, const std::string &onto);

// Whether files with no name (Linux O_TMPFILE, named through /proc) can be
// made in dir; never elsewhere.
bool unnamed_files_work(const std::string &dir);

#ifndef _WIN32
#include <sys/types.h>

// The unprivileged user the tests that root would pass run as: nobody.
struct user_ids {
  uid_t uid;
  gid_t gid;
};
user_ids nobody();
// Makes path belong to that user (root only), so that it can work there.
bool give_to(const user_ids &user, const std::string &path);
// Becomes that user for good: no other groups, no way back. Safe in a child
// after fork.
bool become(const user_ids &user);
#endif
