#include "run_program.hpp"

#include <algorithm>
#include <iterator>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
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
                             nullptr, &start, &process) != 0;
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

std::string text_lines(const std::string &text) {
  return text;
}

run_result run_sinetab(const std::vector<std::string> &args, const run_options &options) {
  std::vector<std::string> words = emulator();
  std::string program = sinetab_path();
  if (!words.empty()) {
    program = words.front();
    if (options.argv0 != nullptr) {
      words.emplace_back("-0");
      words.emplace_back(options.argv0);
    }
    words.push_back(sinetab_path());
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
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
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
