// --output FILE from the outside: the table lands in FILE as a redirection
// would put it there, and a failure leaves the old FILE byte for byte and no
// temporary beside it. Expected tables are the definition's own lines (see
// cli_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "run_program.hpp"

namespace {

const std::string TABLE_1_8 = "sine\tfcb\t0,1,1,1,0,-1,-1,-1\n";
const std::string OLD = "an old table, not to be lost\n";
const std::vector<std::string> ONLY_FILE = {"sine.asm"};

std::string message(const std::string &file, const char *reason) {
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

// Each failure leaves FILE (or, where FILE is the directory, what it holds)
// as it was, the reason and FILE's name on standard error, and status 2.
void expect_failure(const scratch_dir &dir, const std::string &file,
                    const std::vector<std::string> &numbers, const char *reason) {
  std::vector<std::string> args = {"--output", file};
  args.insert(args.end(), numbers.begin(), numbers.end());
  const run_result r = run_sinetab(args);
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

TEST(OutputOption, AFullFileSystem) {
  const scratch_dir dir;
  if (!mount_small_fs(dir.path, 16384)) GTEST_SKIP() << "cannot mount a small file system here";
  write_file(dir / "sine.asm", OLD);
  // The largest table, 134 KB, does not fit in 16 KB.
  expect_failure(dir, dir / "sine.asm", {"127", "32767", "128"}, "No space left on device");
  unmount(dir.path);
}

#endif

} // namespace
