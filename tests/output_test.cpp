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
#include <unistd.h>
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

TEST(Output, ANewFileAppearsWholeAtTheCommit) {
  const scratch_dir dir;
  const std::string file = dir / "sine.asm";
  output_file f;
  ASSERT_TRUE(open_output(file.c_str(), f));
  ASSERT_TRUE(put(f, TABLE));
  // Until the commit the table is in a hidden temporary beside FILE.
  const auto during = names_in(dir.path);
  ASSERT_EQ(during.size(), 1U);
  EXPECT_EQ(during[0].rfind(".sinetab.", 0), 0U) << during[0];
  ASSERT_TRUE(commit_output(f));
  EXPECT_EQ(read_file(file), WRITTEN);
  EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"sine.asm"});
}

TEST(Output, AnExistingFileIsReplacedOnlyAtTheCommit) {
  const scratch_dir dir;
  const std::string file = dir / "sine.asm";
  write_file(file, OLD);
  output_file f;
  ASSERT_TRUE(open_output(file.c_str(), f));
  ASSERT_TRUE(put(f, TABLE));
  ASSERT_EQ(std::fflush(f.stream), 0);
  EXPECT_EQ(read_file(file), OLD);
  ASSERT_TRUE(commit_output(f));
  EXPECT_EQ(read_file(file), WRITTEN);
  EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"sine.asm"});
}

TEST(Output, AnAbandonedTableLeavesNothing) {
  const scratch_dir dir;
  const std::string file = dir / "sine.asm";
  write_file(file, OLD);
  output_file f;
  ASSERT_TRUE(open_output(file.c_str(), f));
  ASSERT_TRUE(put(f, TABLE));
  errno = ENOSPC;
  abandon_output(f);
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(read_file(file), OLD);
  EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"sine.asm"});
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

TEST(Output, AFileARedirectionCouldNotWriteIsNotReplaced) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  const scratch_dir dir;
  const std::string file = dir / "sine.asm";
  write_file(file, OLD);
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  EXPECT_EQ(write_output(file, TABLE), EACCES);
  EXPECT_EQ(read_file(file), OLD);
  EXPECT_EQ(names_in(dir.path), std::vector<std::string>{"sine.asm"});
}

#endif

} // namespace
