// SPDX-License-Identifier: MIT
// The output file: FILE holds the old table or the whole new one, never part
// of one; it is written as a shell redirection would write it; every failure
// leaves FILE as it was and no temporary behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#ifndef _WIN32
#include <csignal>
#include <functional>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/file.h>
#endif

#include "output.hpp"
#include "scratch.hpp"

namespace {

const std::string TABLE = "sine\tfcb\t0,1\n\tfcb\t2\n";
const std::string OLD = "old table\n";

#ifdef _WIN32
const std::string WRITTEN = "sine\tfcb\t0,1\r\n\tfcb\t2\r\n"; // text mode
#else
const std::string WRITTEN = TABLE;
#endif

bool put(const output_file &f, const std::string &text) {
  return std::fwrite(text.data(), 1, text.size(), f.stream) == text.size();
}

// Writes text to path as the program does; errno of the failure, or 0.
int write_output(const std::string &path, const std::string &text) {
  output_file f;
  if (!open_output(path.c_str(), f)) return errno;
  if (!put(f, text) || std::fflush(f.stream) != 0) {
    const int error = errno;
    abandon_output(f);
    return error;
  }
  return commit_output(f) ? 0 : errno;
}

TEST(Output, DashAndNoNameAreStandardOutput) {
  for (const char *name : {"-", static_cast<const char *>(nullptr)}) {
    output_file f;
    ASSERT_TRUE(open_output(name, f));
    EXPECT_EQ(f.stream, stdout);
    EXPECT_STREQ(f.temp, "");
    EXPECT_TRUE(commit_output(f));
  }
}

bool hidden_temporary(const std::string &name) {
  return name.rfind(".sinetab.", 0) == 0;
}

TEST(Output, ANewFileAppearsWholeAtTheCommit) {
  // Where the system has unnamed files, nothing has a name until the
  // commit; else the table is in a hidden temporary beside FILE.
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed where it can be" : "named");
    const scratch_dir dir;
    const std::string file = dir / "sine.asm";
    const bool none = unnamed && unnamed_files_work(dir.path);
    output_file f;
    ASSERT_TRUE(open_output(file.c_str(), f, unnamed));
    EXPECT_EQ(f.unnamed, none);
    ASSERT_TRUE(put(f, TABLE));
    ASSERT_EQ(std::fflush(f.stream), 0);
    const auto during = names_in(dir.path);
    if (none) {
      EXPECT_EQ(during, std::vector<std::string>{});
    } else {
      ASSERT_EQ(during.size(), 1U);
      EXPECT_TRUE(hidden_temporary(during[0])) << during[0];
    }
    ASSERT_TRUE(commit_output(f));
    EXPECT_EQ(read_file(file), WRITTEN);
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"sine.asm"});
  }
}

TEST(Output, TheDirectoryOfTheNewFile) {
  struct directory_case {
    const char *file, *directory;
  };
  const directory_case cases[] = {
      {"sine.asm", "."},         {"out/sine.asm", "out"}, {"/sine.asm", "/"},
      {"/a/b/sine.asm", "/a/b"},
#ifdef _WIN32
      {"C:\\sine.asm", "C:\\"},  {"C:sine.asm", "C:"},    {"out\\sine.asm", "out"},
#endif
  };
  for (const auto &c : cases) {
    output_file f;
    std::snprintf(f.target, sizeof f.target, "%s", c.file);
    EXPECT_EQ(output_directory(f), c.directory) << c.file;
  }
}

TEST(Output, AnExistingFileIsReplacedOnlyAtTheCommit) {
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed where it can be" : "named");
    const scratch_dir dir;
    const std::string file = dir / "sine.asm";
    write_file(file, OLD);
    output_file f;
    ASSERT_TRUE(open_output(file.c_str(), f, unnamed));
    ASSERT_TRUE(put(f, TABLE));
    ASSERT_EQ(std::fflush(f.stream), 0);
    EXPECT_EQ(read_file(file), OLD);
    ASSERT_TRUE(commit_output(f));
    EXPECT_EQ(read_file(file), WRITTEN);
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"sine.asm"});
  }
}

// A FILE that holds exactly the new bytes is not touched, so that a build
// tool sees no change; any other FILE, however close, is replaced.
TEST(Output, AFileHoldingTheNewBytesIsLeftAsItWas) {
  struct old_file {
    const char *what;
    std::string bytes;
    bool unchanged;
  };
  const auto changed_at = [](std::size_t k) {
    std::string bytes = WRITTEN;
    bytes[k] = 'x';
    return bytes;
  };
  const old_file cases[] = {
      {"the same bytes", WRITTEN, true},
      {"a prefix", WRITTEN.substr(0, WRITTEN.size() - 1), false},
      {"one byte more", WRITTEN + "\n", false},
      {"the last byte another", changed_at(WRITTEN.size() - 1), false},
      {"the first byte another", changed_at(0), false},
      {"empty", "", false},
  };
  for (const bool unnamed : {true, false})
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(c.what) + (unnamed ? ", unnamed where it can be" : ", named"));
      const scratch_dir dir;
      const std::string file = dir / "sine.asm";
      write_file(file, c.bytes);
      make_old(file);
      const file_identity before = identity_of(file);
      output_file f;
      ASSERT_TRUE(open_output(file.c_str(), f, unnamed));
      ASSERT_TRUE(put(f, TABLE));
      ASSERT_TRUE(commit_output(f));
      EXPECT_EQ(f.unchanged, c.unchanged);
      EXPECT_EQ(read_file(file), WRITTEN);
      EXPECT_EQ(identity_of(file) == before, c.unchanged);
      EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"sine.asm"});
    }
}

TEST(Output, AnAbandonedTableLeavesNothing) {
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed where it can be" : "named");
    const scratch_dir dir;
    const std::string file = dir / "sine.asm";
    write_file(file, OLD);
    output_file f;
    ASSERT_TRUE(open_output(file.c_str(), f, unnamed));
    ASSERT_TRUE(put(f, TABLE));
    errno = ENOSPC;
    abandon_output(f);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(read_file(file), OLD);
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"sine.asm"});
  }
}

TEST(Output, AFailedOpenCreatesNothing) {
  const scratch_dir dir;
  const std::string file = dir / "sine.asm";
  write_file(file, OLD);
  struct failure {
    const char *what;
    std::string path;
    int error;
  };
  const failure failures[] = {
      {"FILE is a directory", dir.path, EISDIR},
      {"FILE is a directory, named with a slash", dir.path + "/", EISDIR},
      {"its directory is missing", dir / "missing/sine.asm", ENOENT},
      {"an empty name", "", ENOENT},
      {"a name too long for any system", dir.path + "/" + std::string(5000, 'x'), ENAMETOOLONG},
  };
  for (const auto &c : failures) {
    SCOPED_TRACE(c.what);
    output_file f;
    errno = 0;
    EXPECT_FALSE(open_output(c.path.c_str(), f));
    EXPECT_EQ(errno, c.error);
    EXPECT_EQ(f.stream, nullptr);
    EXPECT_EQ(read_file(file), OLD);
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"sine.asm"});
  }
}

#ifdef _WIN32

TEST(Output, TheNullDeviceIsWrittenDirectly) {
  output_file f;
  ASSERT_TRUE(open_output("NUL", f));
  EXPECT_STREQ(f.temp, "");
  ASSERT_TRUE(put(f, TABLE));
  EXPECT_TRUE(commit_output(f));
}

TEST(Output, AReadOnlyFileIsNotReplaced) {
  const scratch_dir dir;
  const std::string file = dir / "sine.asm";
  write_file(file, OLD);
  namespace fs = std::filesystem;
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(write_output(file, TABLE), EACCES);
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(read_file(file), OLD);
  EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"sine.asm"});
}

#else

mode_t mode_of(const std::string &path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(Output, ANewFileGetsTheModeOfARedirection) {
  struct mode_case {
    mode_t mask, expected;
  };
  const mode_case cases[] = {{022, 0644}, {027, 0640}, {077, 0600}, {0, 0666}, {0777, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE("umask " + std::to_string(c.mask));
    const scratch_dir dir;
    const mode_t saved = umask(c.mask);
    const int error = write_output(dir / "sine.asm", TABLE);
    umask(saved);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(mode_of(dir / "sine.asm"), c.expected);
  }
}

TEST(Output, AnExistingFileKeepsItsMode) {
  for (const mode_t mode : {0600, 0604, 0640, 0755, 02755}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const scratch_dir dir;
    const std::string file = dir / "sine.asm";
    write_file(file, OLD);
    ASSERT_EQ(chmod(file.c_str(), mode), 0);
    const mode_t saved = umask(077);
    const int error = write_output(file, TABLE);
    umask(saved);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(read_file(file), TABLE);
    EXPECT_EQ(mode_of(file), mode);
  }
}

TEST(Output, ASymbolicLinkIsWrittenThroughAndStaysALink) {
  struct link_case {
    const char *what;
    std::string link_to; // relative to the scratch directory when not absolute
    std::string target;  // the file that must get the table
    bool target_exists;
  };
  const scratch_dir dir;
  const scratch_dir other;
  const link_case cases[] = {
      {"relative", "table.asm", dir / "table.asm", true},
      {"absolute, to another directory", other / "table.asm", other / "table.asm", true},
      {"relative, up and down", "../" + other.path.substr(other.path.rfind('/') + 1) + "/t.asm",
       other / "t.asm", true},
      {"dangling: the target is created", "new.asm", dir / "new.asm", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string link = dir / "sine.asm";
    std::remove(link.c_str());
    std::remove(c.target.c_str());
    if (c.target_exists) write_file(c.target, OLD);
    ASSERT_EQ(symlink(c.link_to.c_str(), link.c_str()), 0);
    EXPECT_EQ(write_output(link, TABLE), 0);
    EXPECT_EQ(read_file(c.target), TABLE);
    char to[4096] = {};
    EXPECT_GT(readlink(link.c_str(), to, sizeof to - 1), 0) << "no longer a link";
    EXPECT_EQ(std::string(to), c.link_to);
    // No temporary left on either side of the link.
    for (const auto *d : {&dir, &other})
      for (const auto &name : names_in(d->path))
        EXPECT_NE(name.rfind(".sinetab.", 0), 0U) << name;
  }
}

TEST(Output, ALinkToALinkIsFollowedToTheEnd) {
  const scratch_dir dir;
  write_file(dir / "table.asm", OLD);
  ASSERT_EQ(symlink("table.asm", (dir / "middle").c_str()), 0);
  ASSERT_EQ(symlink("middle", (dir / "sine.asm").c_str()), 0);
  EXPECT_EQ(write_output(dir / "sine.asm", TABLE), 0);
  EXPECT_EQ(read_file(dir / "table.asm"), TABLE);
  EXPECT_EQ(names_in(dir.path), (std::vector<std::string>{"middle", "sine.asm", "table.asm"}));
}

TEST(Output, ALinkLoopFails) {
  const scratch_dir dir;
  ASSERT_EQ(symlink("b", (dir / "a").c_str()), 0);
  ASSERT_EQ(symlink("a", (dir / "b").c_str()), 0);
  EXPECT_EQ(write_output(dir / "a", TABLE), ELOOP);
  EXPECT_EQ(names_in(dir.path), (std::vector<std::string>{"a", "b"}));
}

TEST(Output, TheNullDeviceIsWrittenDirectly) {
  output_file f;
  ASSERT_TRUE(open_output("/dev/null", f));
  EXPECT_STREQ(f.temp, "");
  ASSERT_TRUE(put(f, TABLE));
  EXPECT_TRUE(commit_output(f));
  struct stat st {};
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(Output, AFifoIsWrittenDirectly) {
  const scratch_dir dir;
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = read_file(fifo); });
  const int error = write_output(fifo, TABLE);
  reader.join();
  EXPECT_EQ(error, 0);
  EXPECT_EQ(received, TABLE);
  struct stat st {};
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"pipe"});
}

TEST(Output, AFullDiskLeavesTheOldFile) {
  const scratch_dir dir;
  if (!mount_small_fs(dir.path, 16384)) GTEST_SKIP() << "cannot mount a small file system here";
  const std::string file = dir / "sine.asm";
  write_file(file, OLD);
  // Far more than fits: the write, the flush or the sync runs out of space.
  const int error = write_output(file, std::string(200000, 'x'));
  EXPECT_EQ(error, ENOSPC);
  EXPECT_EQ(read_file(file), OLD);
  EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"sine.asm"});
  unmount(dir.path);
}

TEST(Output, AReadOnlyDirectoryLeavesTheOldFile) {
  const scratch_dir dir;
  const std::string file = dir / "sine.asm";
  int expected = EACCES;
  bool mounted = false;
  if (geteuid() == 0) {
    // Permission bits do not stop root; a read-only file system does.
    if (!mount_small_fs(dir.path, 16384)) GTEST_SKIP() << "root, and cannot mount here";
    mounted = true;
    write_file(file, OLD);
    ASSERT_TRUE(remount_read_only(dir.path));
    expected = EROFS;
  } else {
    write_file(file, OLD);
    ASSERT_EQ(chmod(dir.path.c_str(), 0555), 0);
  }
  EXPECT_EQ(write_output(file, TABLE), expected);
  EXPECT_EQ(write_output(dir / "new.asm", TABLE), expected);
  EXPECT_EQ(read_file(file), OLD);
  EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"sine.asm"});
  if (mounted) unmount(dir.path);
}

// A whole table that the system refuses FILE's name (here FILE is a mount
// point) is gone, with any name it had; FILE is as it was.
TEST(Output, ARefusedRenameLeavesNoTemporary) {
  const scratch_dir dir;
  const scratch_dir elsewhere;
  const std::string file = dir / "sine.asm";
  write_file(file, OLD);
  write_file(elsewhere / "mounted", OLD);
  if (!bind_mount(elsewhere / "mounted", file)) GTEST_SKIP() << "cannot bind-mount here";
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed where it can be" : "named");
    output_file f;
    ASSERT_TRUE(open_output(file.c_str(), f, unnamed));
    ASSERT_TRUE(put(f, TABLE));
    EXPECT_FALSE(commit_output(f));
    EXPECT_EQ(errno, EBUSY);
    EXPECT_EQ(read_file(file), OLD);
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"sine.asm"});
  }
  unmount(file);
}

// Runs body as nobody when the tests run as root (in a child process, with
// dir given to nobody), else as it is: for what the permission bits forbid,
// which root would pass.
void as_unprivileged(const scratch_dir &dir, const std::function<void()> &body) {
  if (geteuid() != 0) {
    body();
    return;
  }
  const user_ids user = nobody();
  ASSERT_TRUE(give_to(user, dir.path));
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (!become(user)) _exit(2);
    body();
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "as nobody: see above";
}

TEST(Output, AFileARedirectionCouldNotWriteIsNotReplaced) {
  const scratch_dir dir;
  as_unprivileged(dir, [&] {
    const std::string file = dir / "sine.asm";
    write_file(file, OLD);
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    EXPECT_EQ(write_output(file, TABLE), EACCES);
    EXPECT_EQ(read_file(file), OLD);
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"sine.asm"});
  });
}

TEST(Output, AnExistingFileKeepsItsModeForAnUnprivilegedOwner) {
  for (const mode_t mode : {0600, 0604, 0640, 0755, 02755}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const scratch_dir dir;
    as_unprivileged(dir, [&] {
      const std::string file = dir / "sine.asm";
      write_file(file, OLD);
      ASSERT_EQ(chmod(file.c_str(), mode), 0);
      const mode_t saved = umask(077);
      EXPECT_EQ(write_output(file, TABLE), 0);
      umask(saved);
      EXPECT_EQ(read_file(file), TABLE);
      EXPECT_EQ(mode_of(file), mode);
    });
  }
}

// A redirection could write FILE in place, but the table is not written in
// place: the open fails, and says that the directory is why.
TEST(Output, ADirectoryThatTakesNoNewFile) {
  const scratch_dir dir;
  as_unprivileged(dir, [&] {
    const std::string file = dir / "sine.asm";
    write_file(file, OLD);
    ASSERT_EQ(chmod(dir.path.c_str(), 0555), 0);
    for (const bool unnamed : {true, false}) {
      output_file f;
      EXPECT_FALSE(open_output(file.c_str(), f, unnamed));
      EXPECT_EQ(errno, EACCES);
      EXPECT_TRUE(f.directory_refused);
      EXPECT_EQ(output_directory(f), dir.path);
      // A new FILE fails as its redirection would, for FILE itself.
      EXPECT_FALSE(open_output((dir / "new.asm").c_str(), f, unnamed));
      EXPECT_EQ(errno, EACCES);
      EXPECT_FALSE(f.directory_refused);
    }
    EXPECT_EQ(read_file(file), OLD);
    EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"sine.asm"});
  });
}

// link1 -> link2 -> ... -> linkN -> table.asm, in dir.
void make_chain(const scratch_dir &dir, int links) {
  for (int k = 1; k <= links; ++k) {
    const std::string to = k == links ? "table.asm" : "link" + std::to_string(k + 1);
    ASSERT_EQ(symlink(to.c_str(), (dir / ("link" + std::to_string(k))).c_str()), 0);
  }
}

// The system follows so many links in a path and no more (40 on Linux); a
// redirection through a longer chain fails with ELOOP, and so does FILE.
TEST(Output, AChainOfLinksIsFollowedAsFarAsARedirectionGoes) {
  for (const int links : {1, 39, 40, 41, 45}) {
    SCOPED_TRACE(std::to_string(links) + " links");
    const scratch_dir dir;
    write_file(dir / "table.asm", OLD);
    make_chain(dir, links);
    // What a redirection does: open(2) the name for writing.
    const int fd = open((dir / "link1").c_str(), O_WRONLY | O_APPEND);
    const int redirection = fd >= 0 ? 0 : errno;
    if (fd >= 0) close(fd);
#ifdef __linux__
    EXPECT_EQ(redirection, links <= 40 ? 0 : ELOOP);
#endif
    EXPECT_EQ(write_output(dir / "link1", TABLE), redirection);
    EXPECT_EQ(read_file(dir / "table.asm"), redirection == 0 ? TABLE : OLD);
    for (const auto &name : names_in(dir.path))
      EXPECT_FALSE(hidden_temporary(name)) << name;
  }
}

// A relative link is read from its own directory, also at the end of a link
// from elsewhere: dir/sine.asm -> other/middle -> table.asm is other's
// table.asm, not dir's.
TEST(Output, ARelativeLinkInAnotherDirectoryIsReadFromThere) {
  const scratch_dir dir;
  const scratch_dir other;
  const std::string other_name = other.path.substr(other.path.rfind('/') + 1);
  for (const std::string &first : {other / "middle", "../" + other_name + "/middle"}) {
    SCOPED_TRACE(first);
    write_file(dir / "table.asm", OLD);
    write_file(other / "table.asm", OLD);
    std::remove((dir / "sine.asm").c_str());
    std::remove((other / "middle").c_str());
    ASSERT_EQ(symlink(first.c_str(), (dir / "sine.asm").c_str()), 0);
    ASSERT_EQ(symlink("table.asm", (other / "middle").c_str()), 0);
    EXPECT_EQ(write_output(dir / "sine.asm", TABLE), 0);
    EXPECT_EQ(read_file(other / "table.asm"), TABLE);
    EXPECT_EQ(read_file(dir / "table.asm"), OLD);
    EXPECT_EQ(names_in(dir.path), (std::vector<std::string>{"sine.asm", "table.asm"}));
    EXPECT_EQ(names_in(other.path), (std::vector<std::string>{"middle", "table.asm"}));
  }
}

// Writes the table into FILE in a child process that a signal ends
// mid-write; the wait status of the child.
int killed_while_writing(const std::string &file, bool unnamed, int sig, bool size_limit) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    output_file f;
    if (!open_output(file.c_str(), f, unnamed) || !put(f, TABLE) || std::fflush(f.stream) != 0)
      _exit(3);
    if (size_limit) {
      // Past the limit, writing raises SIGXFSZ itself.
      const rlimit small{4096, 4096};
      setrlimit(RLIMIT_FSIZE, &small);
      put(f, std::string(20000, 'x'));
      std::fflush(f.stream);
    } else {
      raise(sig);
    }
    _exit(4);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// An unnamed file goes with the process; a named temporary is removed by
// the signal's handler, which then dies by the same signal, as the caller
// expects.
TEST(Output, ASignalLeavesNothingAndStillEndsTheProcess) {
  for (const bool unnamed : {true, false})
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ, 0}) {
      SCOPED_TRACE(std::string(unnamed ? "unnamed where it can be" : "named") + ", signal " +
                   (sig != 0 ? std::to_string(sig) : "XFSZ by the file size limit"));
      for (const bool old_file : {true, false}) {
        const scratch_dir dir;
        const std::string file = dir / "sine.asm";
        if (old_file) write_file(file, OLD);
        const int status = killed_while_writing(file, unnamed, sig, sig == 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), sig != 0 ? sig : SIGXFSZ);
        EXPECT_EQ(names_in(dir.path),
                  old_file ? std::vector<std::string>{"sine.asm"} : std::vector<std::string>{});
        EXPECT_EQ(read_file(file), old_file ? OLD : "");
      }
    }
}

#ifdef __linux__

// A named temporary is locked from the moment it is made, so that a second
// table written into the same directory meanwhile, which removes what
// processes that are gone left there, leaves it be.
TEST(Output, ANamedTemporaryInUseIsKept) {
  const scratch_dir dir;
  output_file first;
  ASSERT_TRUE(open_output((dir / "sine.asm").c_str(), first, false));
  ASSERT_NE(first.temp[0], '\0');
  const int fd = open(first.temp, O_RDONLY);
  EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);
  close(fd);
  for (const bool unnamed : {true, false}) {
    output_file second;
    ASSERT_TRUE(open_output((dir / "cosine.asm").c_str(), second, unnamed));
    ASSERT_TRUE(put(second, TABLE));
    ASSERT_TRUE(commit_output(second));
  }
  ASSERT_TRUE(put(first, TABLE));
  ASSERT_TRUE(commit_output(first));
  EXPECT_EQ(read_file(dir / "sine.asm"), TABLE);
  EXPECT_EQ(names_in(dir.path), (std::vector<std::string>{"cosine.asm", "sine.asm"}));
}

#endif

// A signal the caller ignores (nohup's SIGHUP) stays ignored.
TEST(Output, AnIgnoredSignalStaysIgnored) {
  const scratch_dir dir;
  const std::string file = dir / "sine.asm";
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    std::signal(SIGHUP, SIG_IGN);
    output_file f;
    if (!open_output(file.c_str(), f, false) || !put(f, TABLE)) _exit(3);
    kill(getpid(), SIGHUP);
    _exit(commit_output(f) ? 0 : 4);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(read_file(file), TABLE);
  EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"sine.asm"});
}

#endif

} // namespace
