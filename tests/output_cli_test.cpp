// SPDX-License-Identifier: MIT
// --output FILE from the outside: the table lands in FILE as a redirection
// would put it there, and a failure leaves the old FILE byte for byte and no
// temporary beside it. Expected tables are the definition's own lines (see
// cli_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <sys/stat.h>
#ifndef _WIN32
#include <csignal>

#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/file.h>
#endif

#include "run_program.hpp"

namespace {

const std::string TABLE_1_8 = "sine\tfcb\t0,1,1,1,0,-1,-1,-1\n";
const std::string OLD = "an old table, not to be lost\n";
const std::vector<std::string> ONLY_FILE = {"sine.asm"};

std::string message(const std::string &file, const std::string &reason) {
  return text_lines(sinetab_path() + ": " + file + ": " + reason + "\n");
}

TEST(OutputOption, TheTableGoesToTheFile) {
  struct written {
    const char *what;
    std::vector<std::string> before, after; // the arguments around FILE
    bool old_file;
  };
  const written cases[] = {
      {"a new file", {"--output"}, {"1", "8"}, false},
      {"an existing file", {"--output"}, {"1", "8"}, true},
      {"the value after =", {"--output="}, {"1", "8"}, true},
      {"among other options", {"--per-line", "8", "--output"}, {"--label", "sine", "1", "8"}, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const scratch_dir dir;
    const std::string file = dir / "sine.asm";
    if (c.old_file) write_file(file, OLD);
    std::vector<std::string> args = c.before;
    if (args.back().ends_with('='))
      args.back() += file;
    else
      args.push_back(file);
    args.insert(args.end(), c.after.begin(), c.after.end());
    const run_result r = run_sinetab(args);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(file), text_lines(TABLE_1_8));
    EXPECT_EQ(names_in(dir.path), ONLY_FILE);
  }
}

// A bare name is FILE in the working directory, replaced there as any other
// (and the name as a shell passes it on Windows, with forward slashes).
TEST(OutputOption, ABareNameOrForwardSlashes) {
  const scratch_dir dir;
  std::string slashed = dir / "sine.asm";
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  for (const std::string &name : {std::string("sine.asm"), slashed}) {
    SCOPED_TRACE(name);
    write_file(dir / "sine.asm", OLD);
    const run_result r = run_sinetab({"--output", name, "1", "8"}, {.cwd = dir.path.c_str()});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(dir / "sine.asm"), text_lines(TABLE_1_8));
    EXPECT_EQ(names_in(dir.path), ONLY_FILE);
  }
}

// A build tool rebuilds what depends on FILE when FILE changes: a call
// whose table FILE holds already leaves it alone, same file, same time. A
// table of several blocks; FILE a byte short or long, or of the same size
// with one byte in its last block another, is replaced.
TEST(OutputOption, AFileThatHoldsTheTableAlreadyIsNotTouched) {
  const std::vector<std::string> numbers = {"127", "4096", "128"};
  const std::string table = run_sinetab(numbers).out;
  ASSERT_GT(table.size(), 16384U);
  // The same size, another byte in the last block: the last value's last digit.
  std::string other = table;
  char &digit = other[other.rfind(text_lines("\n")) - 1];
  digit = digit == '0' ? '1' : '0';
  struct old_file {
    const char *what;
    std::string bytes;
    bool kept;
  };
  const old_file cases[] = {
      {"the table", table, true},
      {"a prefix of it", table.substr(0, table.size() - 1), false},
      {"a byte more", table + "\n", false},
      {"the last value another", other, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const scratch_dir dir;
    const std::string file = dir / "sine.asm";
    write_file(file, c.bytes);
    make_old(file);
    const file_identity before = identity_of(file);
    std::vector<std::string> args = {"--output", file};
    args.insert(args.end(), numbers.begin(), numbers.end());
    const run_result r = run_sinetab(args);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(file), table);
    EXPECT_EQ(identity_of(file) == before, c.kept);
    EXPECT_EQ(names_in(dir.path), ONLY_FILE);
  }
}

TEST(OutputOption, ADashIsStandardOutput) {
  const run_result r = run_sinetab({"--output", "-", "1", "8"});
  EXPECT_EQ(r.out, text_lines(TABLE_1_8));
  EXPECT_EQ(r.status, 0);
}

TEST(OutputOption, TheNullDeviceIsWrittenNotReplaced) {
#ifdef _WIN32
  const char *const null_device = "NUL";
#else
  const char *const null_device = "/dev/null";
#endif
  const run_result r = run_sinetab({"--output", null_device, "127", "32767", "128"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
#ifndef _WIN32
  struct stat st {};
  ASSERT_EQ(stat(null_device, &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
#endif
}

TEST(OutputOption, ABadCallCreatesNothing) {
  struct bad_call {
    std::vector<std::string> args; // FILE goes after the first
    int status;
  };
  const bad_call cases[] = {
      {{"--output", "0"}, 1},                                   // maxsine 0
      {{"--output", "56", "0"}, 1},                             // count 0
      {{"--output", "1", "2", "3", "4"}, 1},                    // four numbers
      {{"--output", "--syntax", "tasm"}, 1},                    // an unknown syntax
      {{"--output", "--syntax", "nasm", "200", "4", "100"}, 1}, // no byte directive holds it
      {{"--output", "--help"}, 0},                              // help goes to standard output
  };
  for (const auto &c : cases) {
    const scratch_dir dir;
    std::vector<std::string> args = c.args;
    args.insert(args.begin() + 1, dir / "sine.asm");
    SCOPED_TRACE(args[2]);
    const run_result r = run_sinetab(args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{});
  }
  const run_result r = run_sinetab({"--output"});
  EXPECT_EQ(r.err.rfind(sinetab_path() + ": --output needs a value", 0), 0U) << r.err;
  EXPECT_EQ(r.status, 1);
}

// An empty name is refused as a bad option, and nothing is made anywhere.
TEST(OutputOption, AnEmptyNameIsABadCall) {
  for (const std::vector<std::string> &args :
       {std::vector<std::string>{"--output", "", "1", "8"}, {"--output=", "1", "8"}}) {
    SCOPED_TRACE(args[0]);
    const scratch_dir dir;
    run_options in_dir;
    in_dir.cwd = dir.path.c_str();
    const run_result r = run_sinetab(args, in_dir);
    EXPECT_EQ(r.out, "");
    const std::string line = sinetab_path() + ": --output needs a file name, not ''\n";
    EXPECT_EQ(r.err.rfind(text_lines(line + "usage: "), 0), 0U) << r.err;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{});
  }
}

// A device that takes no byte: the write error, and status 2. Standard
// output's is a write error; a FILE's names FILE.
TEST(OutputOption, AFullDeviceIsAWriteError) {
  run_options to_full;
  to_full.stdout_to = stdout_kind::full_device;
  to_full.argv0 = "sinetab";
  const run_result r = run_sinetab({"--output", "-", "127", "32767", "128"}, to_full);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, text_lines("sinetab: write error: No space left on device\n"));
  EXPECT_EQ(r.status, 2);
#ifndef _WIN32
  const run_result file = run_sinetab({"--output", "/dev/full", "1", "8"});
  EXPECT_EQ(file.out, "");
  EXPECT_EQ(file.err, message("/dev/full", "No space left on device"));
  EXPECT_EQ(file.status, 2);
#endif
}

// Each failure leaves FILE (or, where FILE is the directory, what it holds)
// as it was, the reason and FILE's name on standard error, and status 2.
void expect_failure(const scratch_dir &dir, const std::string &file,
                    const std::vector<std::string> &numbers, const std::string &reason,
                    const run_options &how = {}) {
  std::vector<std::string> args = {"--output", file};
  args.insert(args.end(), numbers.begin(), numbers.end());
  const run_result r = run_sinetab(args, how);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, message(file, reason));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(read_file(dir / "sine.asm"), OLD);
  EXPECT_EQ(names_in(dir.path), ONLY_FILE);
}

TEST(OutputOption, FileIsADirectory) {
  const scratch_dir dir;
  write_file(dir / "sine.asm", OLD);
  expect_failure(dir, dir.path, {"1", "8"}, "Is a directory");
}

TEST(OutputOption, ItsDirectoryIsMissing) {
  const scratch_dir dir;
  write_file(dir / "sine.asm", OLD);
  expect_failure(dir, dir / "missing/sine.asm", {"1", "8"}, "No such file or directory");
}

#ifndef _WIN32

TEST(OutputOption, ANewFileGetsTheModeOfARedirection) {
  const scratch_dir dir;
  const mode_t saved = umask(027);
  const run_result r = run_sinetab({"--output", dir / "sine.asm", "1", "8"});
  umask(saved);
  EXPECT_EQ(r.status, 0);
  struct stat st {};
  ASSERT_EQ(stat((dir / "sine.asm").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640U);
}

TEST(OutputOption, AnExistingFileKeepsItsMode) {
#ifdef SINETAB_TESTED_WASI
  GTEST_SKIP() << "WASI has no permission bits: a file replaced has those it was made with";
#endif
  const scratch_dir dir;
  const std::string file = dir / "sine.asm";
  write_file(file, OLD);
  ASSERT_EQ(chmod(file.c_str(), 0604), 0);
  const run_result r = run_sinetab({"--output", file, "1", "8"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read_file(file), TABLE_1_8);
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604U);
}

TEST(OutputOption, ASymbolicLinkIsWrittenThrough) {
  const scratch_dir dir;
  write_file(dir / "table.asm", OLD);
  ASSERT_EQ(symlink("table.asm", (dir / "sine.asm").c_str()), 0);
  const run_result r = run_sinetab({"--output", dir / "sine.asm", "1", "8"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read_file(dir / "table.asm"), TABLE_1_8);
  struct stat st {};
  ASSERT_EQ(lstat((dir / "sine.asm").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(names_in(dir.path), (std::vector<std::string>{"sine.asm", "table.asm"}));
}

TEST(OutputOption, AReadOnlyDirectory) {
#ifdef SINETAB_TESTED_WASI
  GTEST_SKIP() << "WASI cannot ask whether a file may be written";
#endif
  const scratch_dir dir;
  if (geteuid() == 0) {
    // Permission bits do not stop root; a read-only file system does.
    if (!mount_small_fs(dir.path, 65536)) GTEST_SKIP() << "root, and cannot mount here";
    write_file(dir / "sine.asm", OLD);
    ASSERT_TRUE(remount_read_only(dir.path));
    expect_failure(dir, dir / "sine.asm", {"1", "8"}, "Read-only file system");
    unmount(dir.path);
  } else {
    write_file(dir / "sine.asm", OLD);
    ASSERT_EQ(chmod(dir.path.c_str(), 0555), 0);
    expect_failure(dir, dir / "sine.asm", {"1", "8"}, "Permission denied");
  }
}

// FILE is writable, but its directory takes no new file: the table is not
// written in place; the message names the directory and why. Root would
// pass the permission bits, so this runs as nobody then.
TEST(OutputOption, ADirectoryThatTakesNoNewFile) {
  const scratch_dir dir;
  const std::string file = dir / "sine.asm";
  write_file(file, OLD);
  if (geteuid() == 0) {
    ASSERT_TRUE(give_to(nobody(), dir.path));
    ASSERT_TRUE(give_to(nobody(), file));
  }
  ASSERT_EQ(chmod(dir.path.c_str(), 0555), 0);
  expect_failure(dir, file, {"1", "8"},
                 "no temporary file can be made in '" + dir.path + "': Permission denied",
                 {.as_nobody = true});
}

// A FILE nobody may write is not replaced, as a redirection would not write it.
TEST(OutputOption, AReadOnlyFile) {
#ifdef SINETAB_TESTED_WASI
  GTEST_SKIP() << "WASI cannot ask whether a file may be written";
#endif
  const scratch_dir dir;
  const std::string file = dir / "sine.asm";
  write_file(file, OLD);
  if (geteuid() == 0) {
    ASSERT_TRUE(give_to(nobody(), dir.path));
    ASSERT_TRUE(give_to(nobody(), file));
  }
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  expect_failure(dir, file, {"1", "8"}, "Permission denied", {.as_nobody = true});
}

TEST(OutputOption, RootKeepsTheOwnerOfFile) {
#ifdef SINETAB_TESTED_WASI
  GTEST_SKIP() << "WASI has no owners: a file replaced belongs to whoever runs the program";
#endif
  if (geteuid() != 0) GTEST_SKIP() << "only root can replace a file of another owner";
  const scratch_dir dir;
  const std::string file = dir / "sine.asm";
  write_file(file, OLD);
  const user_ids user = nobody();
  ASSERT_TRUE(give_to(user, file));
  const run_result r = run_sinetab({"--output", file, "1", "8"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read_file(file), TABLE_1_8);
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, user.uid);
  EXPECT_EQ(st.st_gid, user.gid);
}

// The new table is whole, but the system refuses it FILE's name: it is
// gone, FILE is as it was and named in the message.
TEST(OutputOption, ARenameOverAMountPointLeavesNoTemporary) {
  const scratch_dir dir;
  const scratch_dir elsewhere;
  const std::string file = dir / "sine.asm";
  write_file(file, OLD);
  write_file(elsewhere / "mounted", OLD);
  if (!bind_mount(elsewhere / "mounted", file)) GTEST_SKIP() << "cannot bind-mount here";
#ifdef SINETAB_TESTED_WASI
  const char *const busy = "Resource busy"; // wasi-libc's words for EBUSY
#else
  const char *const busy = "Device or resource busy";
#endif
  expect_failure(dir, file, {"1", "8"}, busy);
  unmount(file);
}

// In a sticky directory only the owner may replace a file, even one anybody
// may write.
TEST(OutputOption, ARenameInAStickyDirectoryLeavesNoTemporary) {
  if (geteuid() != 0) GTEST_SKIP() << "root is needed to own what nobody writes";
  const scratch_dir dir;
  const std::string file = dir / "sine.asm";
  write_file(file, OLD);
  ASSERT_EQ(chmod(file.c_str(), 0666), 0);
  ASSERT_EQ(chmod(dir.path.c_str(), 01777), 0);
  expect_failure(dir, file, {"1", "8"}, "Operation not permitted", {.as_nobody = true});
}

// A process ended while it writes the largest table (134 KB) leaves FILE as
// it was and nothing beside it, whether FILE was there or not.
void expect_nothing_left(const scratch_dir &dir, const run_options &how, int signal) {
  for (const bool old_file : {true, false}) {
    SCOPED_TRACE(old_file ? "an existing FILE" : "a new FILE");
    const std::string file = dir / "sine.asm";
    std::remove(file.c_str());
    if (old_file) write_file(file, OLD);
    const run_result r = run_sinetab({"--output", file, "127", "32767", "128"}, how);
#ifdef SINETAB_TESTED_WASI
    // WASI has no signals: Node ignores SIGXFSZ, the write fails with EFBIG,
    // and the program gives its table up as after any failed write.
    static_cast<void>(signal);
    EXPECT_EQ(r.status, 2);
#else
    EXPECT_EQ(r.status, 128 + signal);
#endif
    EXPECT_EQ(names_in(dir.path), old_file ? ONLY_FILE : std::vector<std::string>{});
    EXPECT_EQ(read_file(file), old_file ? OLD : "");
  }
}

// (ulimit -f 20; sinetab --output FILE 127 32767 128) dies by SIGXFSZ.
TEST(OutputOption, TheFileSizeLimitLeavesNothing) {
  const scratch_dir dir;
  run_options limited;
  limited.file_size_limit = 20L * 1024;
  expect_nothing_left(dir, limited, SIGXFSZ);
}

// Killed outright, with no handler run, as it writes the table's last block:
// the table was in a file with no name, which the system takes back.
TEST(OutputOption, AProcessKilledOutrightLeavesNothing) {
  if (!can_kill_in_last_write())
    GTEST_SKIP() << "the program cannot be killed at a given write here";
  const scratch_dir dir;
  // Where that file system has no unnamed files, a tmpfs has.
  const bool mounted = !unnamed_files_work(dir.path) && mount_small_fs(dir.path, 1 << 20);
  if (!unnamed_files_work(dir.path)) GTEST_SKIP() << "no file system with unnamed files here";
  run_options killed;
  killed.killed_in_last_write = true;
  expect_nothing_left(dir, killed, SIGSYS);
  if (mounted) unmount(dir.path);
}

#ifdef __linux__

// Killed outright (by the system, at its rename) after its whole table got a
// hidden name beside FILE and before that name replaced FILE: the one step
// that leaves a name behind. The next --output into that directory, for FILE
// or another, removes it.
TEST(OutputOption, WhatAProcessKilledOutrightLeftTheNextCallRemoves) {
  if (!can_kill_in_last_write()) GTEST_SKIP() << "the program cannot be killed at a call here";
#ifdef SINETAB_TESTED_WASI
  GTEST_SKIP() << "WASI has no locks, which tell a file left from one in use";
#endif
  for (const bool same_file : {true, false}) {
    SCOPED_TRACE(same_file ? "the same FILE" : "another file");
    const scratch_dir dir;
    const std::string file = dir / "sine.asm";
    write_file(file, OLD);
    run_options killed;
    killed.killed_at_rename = true;
    const run_result r = run_sinetab({"--output", file, "1", "8"}, killed);
    EXPECT_EQ(r.status, 128 + SIGSYS);
    const std::vector<std::string> names = names_in(dir.path);
    ASSERT_EQ(names.size(), 2U);
    EXPECT_EQ(names[0].rfind(".sinetab.", 0), 0U) << names[0];
    EXPECT_EQ(read_file(dir / names[0]), TABLE_1_8);
    EXPECT_EQ(read_file(file), OLD);

    const std::string next = same_file ? file : dir / "cosine.asm";
    EXPECT_EQ(run_sinetab({"--output", next, "1", "8"}).status, 0);
    const std::vector<std::string> after = {"cosine.asm", "sine.asm"};
    EXPECT_EQ(names_in(dir.path), same_file ? ONLY_FILE : after);
    EXPECT_EQ(read_file(next), TABLE_1_8);
  }
}

// Only what a process that is gone left goes: a name of the form the
// program gives, a regular file, that nobody holds a lock on (a process
// writing holds one on its file from before it has a name until the name
// is gone). Everything else stays, this process's locked file too.
TEST(OutputOption, OnlyWhatNobodyHoldsIsRemoved) {
#ifdef SINETAB_TESTED_WASI
  GTEST_SKIP() << "WASI has no locks, which tell a file left from one in use";
#endif
  struct beside {
    std::string name;
    enum { file, locked, directory, link } kind;
    bool removed;
  };
  const beside cases[] = {
      {".sinetab.4242.0", beside::file, true},       {".sinetab.1.17", beside::file, true},
      {".sinetab.aZ09xY", beside::file, true}, // mkstemp's six
      {".sinetab.4243.0", beside::locked, false},    {".sinetab.Bq7mK2", beside::locked, false},
      {".sinetab.4244.0", beside::directory, false}, {".sinetab.4245.0", beside::link, false},
      {".sinetab.notes", beside::file, false},       {".sinetab.aZ09xY7", beside::file, false},
      {".sinetab.12.", beside::file, false},         {".sinetab..3", beside::file, false},
      {".sinetab.1.2.3", beside::file, false},       {".sinetab.4x.0", beside::file, false},
      {"sinetab.4246.0", beside::file, false},       {".Sinetab.4247.0", beside::file, false},
  };
  const scratch_dir dir;
  std::vector<int> held;
  std::vector<std::string> expected = {"sine.asm"};
  for (const auto &c : cases) {
    const std::string path = dir / c.name;
    if (c.kind == beside::directory) {
      ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    } else if (c.kind == beside::link) {
      ASSERT_EQ(symlink("sine.asm", path.c_str()), 0);
    } else {
      write_file(path, OLD);
    }
    if (c.kind == beside::locked) {
      held.push_back(open(path.c_str(), O_RDONLY));
      ASSERT_EQ(flock(held.back(), LOCK_EX | LOCK_NB), 0);
    }
    if (!c.removed) expected.push_back(c.name);
  }
  std::sort(expected.begin(), expected.end());
  const run_result r = run_sinetab({"--output", dir / "sine.asm", "1", "8"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(names_in(dir.path), expected);
  EXPECT_EQ(read_file(dir / ".sinetab.4243.0"), OLD);
  for (const int fd : held)
    close(fd);
}

#endif

#endif

} // namespace
