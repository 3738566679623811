// SPDX-License-Identifier: MIT
#include "run_program.hpp"

#include <algorithm>
#include <iterator>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__) || defined(__aarch64__))
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#define SINETAB_SECCOMP 1
#endif

namespace {

#ifdef _WIN32

// One argument as the C runtime's command-line parser reads it back: quoted
// when it is empty or holds a blank, a tab or a quote; a quote is escaped with
// a backslash, and backslashes are doubled only where a quote follows them.
std::string quoted(const std::string &word) {
  if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) return word;
  std::string text = "\"";
  std::size_t backslashes = 0;
  for (const char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    text.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    text += c;
  }
  text.append(2 * backslashes, '\\');
  return text + "\"";
}

// A scratch file the child inherits as a standard stream; gone when closed.
HANDLE scratch_file() {
  char dir[MAX_PATH + 1];
  char name[MAX_PATH + 1];
  if (GetTempPathA(sizeof dir, dir) == 0 || GetTempFileNameA(dir, "stb", 0, name) == 0)
    return INVALID_HANDLE_VALUE;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherit, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

std::string slurp(HANDLE file) {
  std::string text;
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  char chunk[65536];
  for (DWORD n = 0; ReadFile(file, chunk, sizeof chunk, &n, nullptr) && n > 0;)
    text.append(chunk, n);
  CloseHandle(file);
  return text;
}

#else

// SINETAB_EMULATOR, when set, is a command line (blank separated) that runs
// the target's binaries, such as "qemu-aarch64 -L /usr/aarch64-linux-gnu".
std::vector<std::string> emulator() {
  std::vector<std::string> words;
  if (const char *e = std::getenv("SINETAB_EMULATOR")) {
    std::istringstream in(e);
    for (std::string w; in >> w;)
      words.push_back(w);
  }
  return words;
}

// A copy in dir, which anyone may run, of the file a word of the command
// names; the word itself where it names none (a program looked up in PATH,
// an option, a folder).
std::string copy_for_anyone(const std::string &word, const scratch_dir &dir) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (!word.starts_with('/') || !fs::is_regular_file(word, error)) return word;
  // Numbered, so that two files of one name stay apart; the name is kept
  // for a runner that tells a script's kind by it (node's .mjs).
  static int copied = 0;
  std::string copy = dir / (std::to_string(copied++) + "-" + fs::path(word).filename().string());
  fs::copy_file(word, copy, error);
  fs::permissions(copy, fs::perms(0755), error);
  return copy;
}

std::string slurp(std::FILE *f) {
  std::string text;
  std::rewind(f);
  char chunk[65536];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
    text.append(chunk, n);
  std::fclose(f);
  return text;
}

#endif

#ifdef SINETAB_SECCOMP

#if defined(__x86_64__)
constexpr std::uint32_t ARCH = AUDIT_ARCH_X86_64;
#elif defined(__i386__)
constexpr std::uint32_t ARCH = AUDIT_ARCH_I386;
#else
constexpr std::uint32_t ARCH = AUDIT_ARCH_AARCH64;
#endif

// A filter under which the system kills the process, as it kills by
// SIGKILL, with no handler run, at its first write of fewer than 8192 bytes
// into a file (a descriptor past the standard ones): for a table of many
// 16 KB blocks, the last. The little-endian targets read an argument's low
// half at its own offset.
bool kill_in_last_write() {
  constexpr auto nr = static_cast<std::uint32_t>(offsetof(seccomp_data, nr));
  constexpr auto arch = static_cast<std::uint32_t>(offsetof(seccomp_data, arch));
  constexpr auto fd = static_cast<std::uint32_t>(offsetof(seccomp_data, args[0]));
  constexpr auto size = static_cast<std::uint32_t>(offsetof(seccomp_data, args[2]));
  sock_filter code[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, arch),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, ARCH, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, nr),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_write, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, fd),
      BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 3, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, size),
      BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 8192, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
  };
  const sock_fprog program{static_cast<unsigned short>(std::size(code)), code};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A filter under which the system kills the process, as SIGKILL would, as
// it calls rename in any of its forms: after its table is named beside FILE,
// before that name replaces FILE.
bool kill_at_rename() {
  constexpr auto nr = static_cast<std::uint32_t>(offsetof(seccomp_data, nr));
  constexpr auto arch = static_cast<std::uint32_t>(offsetof(seccomp_data, arch));
#ifdef __NR_rename
  constexpr std::uint32_t RENAME = __NR_rename;
#else
  constexpr std::uint32_t RENAME = __NR_renameat;
#endif
  sock_filter code[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, arch),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, ARCH, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, nr),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, RENAME, 3, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
  };
  const sock_fprog program{static_cast<unsigned short>(std::size(code)), code};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

#elif !defined(_WIN32)

bool kill_in_last_write() {
  return false;
}

bool kill_at_rename() {
  return false;
}

#endif

} // namespace

#ifdef _WIN32

// The tests run under Wine themselves (or on Windows) and start the program
// directly; its path is given the drive letter and backslashes that Windows
// hands a program in its command line.
std::string sinetab_path() {
  char path[MAX_PATH + 1];
  const DWORD n = GetFullPathNameA(SINETAB_BINARY, sizeof path, path, nullptr);
  return n > 0 && n < sizeof path ? std::string(path, n) : std::string(SINETAB_BINARY);
}

// A Windows program always receives a command line.
bool under_emulator() {
  return true;
}

bool can_kill_in_last_write() {
  return false;
}

std::string text_lines(const std::string &text) {
  std::string crlf;
  for (const char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

run_result run_sinetab(const std::vector<std::string> &args, const run_options &options) {
  const std::string program = sinetab_path();
  std::string command = quoted(options.argv0 != nullptr ? options.argv0 : program);
  for (const auto &a : args) {
    command += ' ';
    command += quoted(a);
  }

  HANDLE out = scratch_file();
  HANDLE err = scratch_file();
  HANDLE child_out = INVALID_HANDLE_VALUE; // closed
  if (options.stdout_to == stdout_kind::captured) child_out = out;
  if (options.stdout_to == stdout_kind::full_device) {
    // Under Wine, the Linux device on which every write fails for lack of space.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    child_out = CreateFileA("/dev/full", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            &inherit, OPEN_EXISTING, 0, nullptr);
  }
  STARTUPINFOA start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = INVALID_HANDLE_VALUE;
  start.hStdOutput = child_out;
  start.hStdError = err;
  PROCESS_INFORMATION process{};
  DWORD exit_code = 127;
  // Wine under load now and then fails to start a process at all; the
  // program has not run then, so starting it again is the same call.
  bool started = false;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    started = CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             options.cwd, &start, &process) != 0;
    if (!started) Sleep(100);
  }
  if (started) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  if (options.stdout_to == stdout_kind::full_device && child_out != INVALID_HANDLE_VALUE)
    CloseHandle(child_out);
  return {slurp(out), slurp(err), static_cast<int>(exit_code)};
}

#else

std::string sinetab_path() {
  return SINETAB_BINARY;
}

bool under_emulator() {
  return !emulator().empty();
}

// The emulator would filter its own calls, not the program's.
bool can_kill_in_last_write() {
#ifdef SINETAB_SECCOMP
  return !under_emulator();
#else
  return false;
#endif
}

std::string text_lines(const std::string &text) {
  return text;
}

run_result run_sinetab(const std::vector<std::string> &args, const run_options &options) {
  const user_ids user = nobody();
  const bool drop = options.as_nobody && geteuid() == 0;
  // The user nobody may be unable to reach the build (a clone in a folder
  // of mode 0700, as mktemp -d makes), so it runs copies of the files it
  // needs, the program and an emulator's script, from a folder of its own;
  // the program still goes by its own path, which its messages give.
  std::optional<scratch_dir> copies;
  if (drop) {
    copies.emplace();
    std::filesystem::permissions(copies->path, std::filesystem::perms(0755));
  }
  const auto reachable = [&](const std::string &file) {
    return drop ? copy_for_anyone(file, *copies) : file;
  };
  const std::string tested = reachable(sinetab_path());
  std::vector<std::string> words = emulator();
  std::string program = tested;
  if (!words.empty()) {
    program = words.front();
    std::transform(words.begin() + 1, words.end(), words.begin() + 1, reachable);
    if (options.argv0 != nullptr || drop) {
      words.emplace_back("-0");
      words.emplace_back(options.argv0 != nullptr ? options.argv0 : sinetab_path());
    }
    words.push_back(tested);
  } else {
    words.emplace_back(options.argv0 != nullptr ? options.argv0 : sinetab_path());
  }
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char *> argv;
  if (!options.no_argv)
    std::transform(words.begin(), words.end(), std::back_inserter(argv),
                   [](std::string &w) { return w.data(); });
  argv.push_back(nullptr);

  std::FILE *out = std::tmpfile();
  std::FILE *err = std::tmpfile();
  // Nobody works in its own folder, which it may enter.
  const char *cwd = options.cwd;
  if (cwd == nullptr && drop) cwd = copies->path.c_str();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (cwd != nullptr && chdir(cwd) != 0) _exit(127);
    if (drop && !become(user)) _exit(127);
    if (options.file_size_limit > 0) {
      // A signal's death writes no core file (the emulator's would be one).
      const rlimit file{static_cast<rlim_t>(options.file_size_limit),
                        static_cast<rlim_t>(options.file_size_limit)};
      const rlimit core{0, 0};
      if (setrlimit(RLIMIT_FSIZE, &file) != 0 || setrlimit(RLIMIT_CORE, &core) != 0) _exit(127);
    }
    // cppcheck-suppress knownConditionTrueFalse ; always true where there is no filter
    if (options.killed_in_last_write && !kill_in_last_write()) _exit(127);
    // cppcheck-suppress knownConditionTrueFalse ; always true where there is no filter
    if (options.killed_at_rename && !kill_at_rename()) _exit(127);
    if (options.stdout_to == stdout_kind::captured) dup2(fileno(out), 1);
    if (options.stdout_to == stdout_kind::closed) close(1);
    if (options.stdout_to == stdout_kind::full_device) {
      const int fd = open("/dev/full", O_WRONLY);
      dup2(fd, 1);
      close(fd);
    }
    dup2(fileno(err), 2);
    execvp(program.c_str(), argv.data());
    _exit(127);
  }
  int wait_status = 0;
  waitpid(pid, &wait_status, 0);
  const int status =
      WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  return {slurp(out), slurp(err), status};
}

#endif
